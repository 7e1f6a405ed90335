/*
 * Feeds events to the circuit of one mapping and routes its commands to a handler. The constructor
 * and a change of preset both go through bindCircuit, while a change of values alone keeps the
 * running circuit. evaluate borrows process with the handler swapped for capture, so the last
 * command comes back instead of going out. The handler and its user data are kept beside the
 * circuit because that swap has to be undone.
 */
#include "midi/MidiMapping.h"

namespace midi
{

MidiMapping::MidiMapping (const control::EventMapping& source, const mapping::PresetParameters& parameters,
                          control::CommandSink::CommandHandler commandHandler, void* userData,
                          const juce::CriticalSection* lock)
    : mapping (source), entryLock (lock), handler (commandHandler), handlerData (userData),
      modifierTarget (source.targetsModifier())
{
    for (const auto& event : mapping.getEvents())
        eventKeys.push_back (event->getKey());

    bindCircuit (parameters);
}

MidiMapping::~MidiMapping()
{
    circuit->clearCommandHandler();
}

void MidiMapping::bindCircuit (const mapping::PresetParameters& parameters)
{
    circuit = std::make_unique<MidiPresetCircuit> (parameters, entryLock);
    circuit->bind (mapping);
    targetAddress = circuit->getPrototypeCommand (0).getAddress();
    // Installed last: what binding propagated reached no one.
    circuit->setCommandHandler (handler, handlerData);
}

void MidiMapping::process (const MidiEvent& event)
{
    int index = 0;

    // With one event the key is not looked at. With several the first match wins: keys 5, 9, 9
    // send an event of key 9 to index 1.
    if (eventKeys.size() > 1)
    {
        const auto key = event.getKey();
        for (size_t i = 0; i < eventKeys.size(); ++i)
            if (eventKeys[i] == key)
            {
                index = static_cast<int> (i);
                break;
            }
    }

    circuit->process (event, index);
}

void MidiMapping::capture (const control::ControlCommand& command, void* self)
{
    auto& mapping = *static_cast<MidiMapping*> (self);
    mapping.captured = command;
    mapping.hasCaptured = true;
}

control::ControlCommand MidiMapping::evaluate (const MidiEvent& event)
{
    // Held across the swap, so that no other holder of this lock runs the circuit while capture is
    // installed. Should process enter the same lock, that works, as a juce::CriticalSection is
    // re-entrant.
    const juce::ScopedLock entered (circuit->getEntryLock());
    hasCaptured = false;
    circuit->setCommandHandler (&MidiMapping::capture, this);
    process (event);
    circuit->setCommandHandler (handler, handlerData);
    return hasCaptured ? captured : control::ControlCommand();
}

void MidiMapping::send (const control::ControlCommand& command) const
{
    if (handler != nullptr)
        handler (command, handlerData);
}

void MidiMapping::setParameters (const mapping::PresetParameters& parameters,
                                 control::CommandSink::CommandHandler commandHandler, void* userData)
{
    handler = commandHandler;
    handlerData = userData;

    if (parameters.getPresetName() != circuit->getPresetName())
    {
        // The name lives in the circuit, so it is copied before bindCircuit replaces and deletes
        // the old one.
        const auto name = circuit->getName();
        circuit->clearCommandHandler();
        bindCircuit (parameters);
        circuit->setName (name);
        return;
    }

    circuit->applyParameters (parameters.getObjectParameterMap());
    circuit->setCommandHandler (handler, handlerData);
}

} // namespace midi
