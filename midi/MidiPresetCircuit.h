#pragma once

#include "midi/MidiEventChips.h"
#include "mididevices/MidiEvent.h"

#include "control/EventMapping.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/CommandSource.h"
#include "mapping/presets/PresetCircuit.h"

#include <vector>

namespace midi
{

/** The running circuit of one MIDI mapping, bound to it through the circuit's named objects: "event-0",
    "event-1", … hold the mapping's events and take the incoming ones, "action-0", … hold its commands,
    and "command" hands every produced command to the mapping's handler. An object the document lacks is
    skipped by every operation. Each entry holds the circuit's entry lock. Built and bound on the message
    thread; `process` on the thread that delivers the mapping's events, one event at a time. */
class MidiPresetCircuit : public mapping::PresetCircuit
{
public:
    /** Builds the circuit of the parameters' preset with their values applied. Message thread. */
    explicit MidiPresetCircuit (const mapping::PresetParameters& parameters,
                                const juce::CriticalSection* entryLock = nullptr);

    /** The source chip of "event-<index>", looked up once and kept; null when the document has none. */
    MidiEventSource* getEventSource (int index);

    /** The chip of "action-<index>", looked up on every call; null when the document has none. */
    control::CommandSource* getActionTrigger (int index) const;

    /** The chip of "command"; null when the document has none. */
    control::CommandSink* getCommandSink() const;

    /** Keeps the event in the prototype of "event-<index>". Message thread. */
    void setEvent (const MidiEvent& event, int index);

    /** A copy of the prototype of "event-<index>"; the empty event without one. */
    MidiEvent getEventPrototype (int index);

    /** Sets the prototype of "action-<index>", propagating it, then the prototype of "command". Message
        thread. */
    void setCommand (const control::ControlCommand& command, int index);

    /** A copy of the prototype command of "action-<index>"; the empty command without one. */
    control::ControlCommand getPrototypeCommand (int index) const;

    /** Binds the mapping: its MIDI events to the event objects and its commands to the action objects, in
        order (the sink keeps the last command). Message thread. */
    void bind (const control::EventMapping& mapping);

    /** Stamps "action-0"'s prototype with the event's key as source and flag 0, then sends the event into
        "event-<index>"; every command the circuit produces has reached the handler when this returns. No
        allocation for a plain event once each object was looked up. The delivering thread. */
    void process (const MidiEvent& event, int index);

    /** Installs the receiver of the produced commands on "command". Message thread. */
    void setCommandHandler (control::CommandSink::CommandHandler handler, void* userData);

    /** Removes the receiver. Message thread. */
    void clearCommandHandler();

private:
    std::vector<MidiEventSource*> eventSources;
    std::vector<bool> eventSourceLooked;
    control::CommandSource* firstAction = nullptr;
    bool firstActionLooked = false;

    mapping::Chip* findChip (const juce::String& objectName) const;

    JUCE_LEAK_DETECTOR (MidiPresetCircuit)
};

} // namespace midi
