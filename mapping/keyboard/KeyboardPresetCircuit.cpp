/*
 * Ties a preset's graph to one key and one command: it finds the chips named "event", "action" and
 * "command" once, then pushes key events into the first and hands commands out through the last. A
 * chip that is not found stays null, and the calls meant for it are skipped.
 */
#include "mapping/keyboard/KeyboardPresetCircuit.h"

#include "mapping/circuit/CommandSource.h"
#include "mapping/graph/GraphObjectModel.h"

namespace control
{

namespace
{
    template <typename ChipClass>
    ChipClass* findChip (const mapping::PresetCircuit& circuit, const char* name)
    {
        const auto& graph = circuit.getGraph();
        if (graph == nullptr)
            return nullptr;

        const auto object = graph->findObjectByName (name);
        // The dynamic_cast below makes a chip of another class count as missing.
        auto* chip = object != nullptr ? static_cast<mapping::Chip*> (object->getEngineObject()) : nullptr;
        return dynamic_cast<ChipClass*> (chip);
    }
} // namespace

// The base is built before the members, so its graph can be searched here.
KeyboardPresetCircuit::KeyboardPresetCircuit (const mapping::PresetParameters& parameters)
    : PresetCircuit (parameters), source (findChip<KeyboardEventSource> (*this, "event")),
      action (findChip<CommandSource> (*this, "action")), sink (findChip<CommandSink> (*this, "command"))
{
}

void KeyboardPresetCircuit::setEvent (const KeyboardEvent& event)
{
    if (source != nullptr)
        source->setPrototype (event);
}

KeyboardEvent KeyboardPresetCircuit::getEvent() const
{
    return source != nullptr ? source->getPrototype() : KeyboardEvent();
}

void KeyboardPresetCircuit::setCommand (const ControlCommand& newCommand)
{
    // Kept so that getCommand has an answer when the graph has no command sink.
    command = newCommand;
    const juce::ScopedLock entered (getEntryLock());
    if (action != nullptr)
        action->setPrototype (command, true);
    if (sink != nullptr)
        sink->setPrototype (command);
}

ControlCommand KeyboardPresetCircuit::getCommand() const
{
    return sink != nullptr ? sink->getPrototype() : command;
}

void KeyboardPresetCircuit::process (const KeyboardEvent& event)
{
    if (source == nullptr)
        return;

    // Held for the whole push, so a handler change from another thread waits until the push
    // returns. The lock is re-entrant, so code called within the push on the same thread may take
    // it again.
    const juce::ScopedLock entered (getEntryLock());
    source->pushEvent (event);
}

void KeyboardPresetCircuit::setCommandHandler (CommandSink::CommandHandler handler, void* userData)
{
    const juce::ScopedLock entered (getEntryLock());
    if (sink != nullptr)
        sink->setCommandHandler (handler, userData);
}

void KeyboardPresetCircuit::clearCommandHandler()
{
    const juce::ScopedLock entered (getEntryLock());
    if (sink != nullptr)
        sink->clearCommandHandler();
}

} // namespace control
