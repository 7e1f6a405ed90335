/*
 * Connects an event mapping to the named objects of a preset's graph and runs events through them.
 * Binding stores the mapping's events and commands as prototypes; processing then stamps the first
 * action and feeds the event into its source chip, which drives the rest. Chips are found by name
 * and narrowed by type, so a missing object and one of another type are both passed over. The
 * operations that touch prototypes, input or handler hold the entry lock.
 */
#include "midi/MidiPresetCircuit.h"

#include "mapping/graph/GraphObjectModel.h"

namespace midi
{

MidiPresetCircuit::MidiPresetCircuit (const mapping::PresetParameters& parameters,
                                      const juce::CriticalSection* lock)
    : PresetCircuit (parameters, lock)
{
}

mapping::Chip* MidiPresetCircuit::findChip (const juce::String& objectName) const
{
    if (getGraph() == nullptr)
        return nullptr;
    const auto object = getGraph()->findObjectByName (objectName);
    return object != nullptr ? static_cast<mapping::Chip*> (object->getEngineObject()) : nullptr;
}

MidiEventSource* MidiPresetCircuit::getEventSource (int index)
{
    if (index < 0)
        return nullptr;

    // Both vectors grow together, so one slot is valid in both: index 2 on empty vectors gives
    // three entries, all null and not yet looked up.
    const auto slot = static_cast<size_t> (index);
    if (slot >= eventSources.size())
    {
        eventSources.resize (slot + 1, nullptr);
        eventSourceLooked.resize (slot + 1, false);
    }

    // The flag is separate from the pointer so that a failed lookup is remembered too; a null
    // pointer alone would repeat the search, and build the name string, for every event.
    if (!eventSourceLooked[slot])
    {
        eventSources[slot] = dynamic_cast<MidiEventSource*> (findChip ("event-" + juce::String (index)));
        eventSourceLooked[slot] = true;
    }
    return eventSources[slot];
}

control::CommandSource* MidiPresetCircuit::getActionTrigger (int index) const
{
    return dynamic_cast<control::CommandSource*> (findChip ("action-" + juce::String (index)));
}

control::CommandSink* MidiPresetCircuit::getCommandSink() const
{
    return dynamic_cast<control::CommandSink*> (findChip ("command"));
}

void MidiPresetCircuit::setEvent (const MidiEvent& event, int index)
{
    const juce::ScopedLock entered (getEntryLock());
    if (auto* source = getEventSource (index))
        source->setPrototype (event);
}

MidiEvent MidiPresetCircuit::getEventPrototype (int index)
{
    const juce::ScopedLock entered (getEntryLock());
    if (auto* source = getEventSource (index))
        return source->getPrototype();
    return MidiEventPin::emptyEvent();
}

void MidiPresetCircuit::setCommand (const control::ControlCommand& command, int index)
{
    const juce::ScopedLock entered (getEntryLock());
    if (auto* action = getActionTrigger (index))
        action->setPrototype (command, true);
    if (auto* sink = getCommandSink())
        sink->setPrototype (command);
}

control::ControlCommand MidiPresetCircuit::getPrototypeCommand (int index) const
{
    const juce::ScopedLock entered (getEntryLock());
    if (auto* action = getActionTrigger (index))
        return action->getPrototype();
    return {};
}

void MidiPresetCircuit::bind (const control::EventMapping& mapping)
{
    const auto& events = mapping.getEvents();
    // The index counts all events, MIDI or not: with MIDI events at 0 and 2 and another type at 1,
    // "event-0" and "event-2" are set and "event-1" keeps its prototype.
    for (size_t i = 0; i < events.size(); ++i)
        if (const auto* event = dynamic_cast<const MidiEvent*> (events[i].get()))
            setEvent (*event, static_cast<int> (i));

    const auto& commands = mapping.getCommands();
    for (size_t j = 0; j < commands.size(); ++j)
        setCommand (commands[j], static_cast<int> (j));
}

void MidiPresetCircuit::process (const MidiEvent& event, int index)
{
    const juce::ScopedLock entered (getEntryLock());
    if (!firstActionLooked)
    {
        firstAction = getActionTrigger (0);
        firstActionLooked = true;
    }

    if (firstAction != nullptr)
    {
        // The stamp must precede the input below, because the input sets the circuit going and its
        // command would otherwise carry the key of an earlier event. It is stored with false,
        // unlike in setCommand, so that stamping alone does not propagate a command.
        auto command = firstAction->getPrototype();
        auto action = command.getAction();
        action.setSource (event.getKey());
        command.setAction (action);
        command.setFlag (0);
        firstAction->setPrototype (command, false);
    }

    if (auto* source = getEventSource (index))
        source->setInput (event);
}

void MidiPresetCircuit::setCommandHandler (control::CommandSink::CommandHandler handler, void* userData)
{
    const juce::ScopedLock entered (getEntryLock());
    if (auto* sink = getCommandSink())
        sink->setCommandHandler (handler, userData);
}

void MidiPresetCircuit::clearCommandHandler()
{
    const juce::ScopedLock entered (getEntryLock());
    if (auto* sink = getCommandSink())
        sink->clearCommandHandler();
}

} // namespace midi
