#pragma once

#include "midi/MidiPresetCircuit.h"
#include "mididevices/MidiEvent.h"

#include "control/ControlAddress.h"
#include "control/ControlCommand.h"
#include "control/EventMapping.h"
#include "foundation/core/RefCounted.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/presets/PresetParameters.h"

#include <memory>
#include <vector>

namespace midi
{

/** One input mapping of a MIDI controller: its events and commands, and the running circuit of its preset
    bound to them, whose commands go to the handler. Built and changed on the message thread under the
    table's entry lock; process and evaluate on the thread that delivers the events, one event at a time.
    Shared through core::Ref. */
class MidiMapping : public core::RefCounted
{
public:
    /** Copies the mapping and binds a circuit of the parameters to it, handing its commands to the handler
        with the user data; the circuit enters through the entry lock (its own when null). Message
        thread. */
    MidiMapping (const control::EventMapping& mapping, const mapping::PresetParameters& parameters,
                 control::CommandSink::CommandHandler handler, void* userData,
                 const juce::CriticalSection* entryLock = nullptr);

    /** Takes the handler off the circuit before it goes. Message thread. */
    ~MidiMapping() override;

    /** Runs the event through the circuit: into "event-0" for a single-event mapping, else into the event
        object of the first of its events with the event's key. The delivering thread. */
    void process (const MidiEvent& event);

    /** Runs the event through the circuit with its commands held back, and answers the last one, or the
        empty command (no action) when none came out. Nothing reaches the handler. The delivering
        thread. */
    control::ControlCommand evaluate (const MidiEvent& event);

    /** Hands the command to the handler. The delivering thread. */
    void send (const control::ControlCommand& command) const;

    /** Another preset (by display name) builds and binds a new circuit, with the given handler; the same
        preset only takes the parameters' values, keeping the circuit's state and flags. Message
        thread. */
    void setParameters (const mapping::PresetParameters& parameters,
                        control::CommandSink::CommandHandler handler, void* userData);

    /** The address of "action-0"'s command (invalid when the document has none). Any thread. */
    const control::ControlAddress& getTargetAddress() const noexcept { return targetAddress; }

    /** The events, commands and output flag it was made with. */
    const control::EventMapping& getEventMapping() const noexcept { return mapping; }

    /** The keys of its events, in order. */
    const std::vector<int>& getEventKeys() const noexcept { return eventKeys; }

    /** Whether its first command addresses a modifier. */
    bool targetsModifier() const noexcept { return modifierTarget; }

    /** The running circuit, with the parameters and the display name. */
    MidiPresetCircuit& getCircuit() noexcept { return *circuit; }
    const MidiPresetCircuit& getCircuit() const noexcept { return *circuit; }

private:
    control::EventMapping mapping;
    std::vector<int> eventKeys;
    std::unique_ptr<MidiPresetCircuit> circuit;
    const juce::CriticalSection* entryLock;
    control::CommandSink::CommandHandler handler;
    void* handlerData;
    control::ControlAddress targetAddress;
    bool modifierTarget;
    control::ControlCommand captured;
    bool hasCaptured = false;

    void bindCircuit (const mapping::PresetParameters& parameters);
    static void capture (const control::ControlCommand& command, void* self);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMapping)
};

} // namespace midi
