#pragma once

#include "midi/MidiEventPin.h"

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/EnumPin.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/NormalPin.h"
#include "mapping/circuit/ToTrigger.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/Value2Pin.h"
#include "mapping/circuit/ValuePin.h"

namespace midi
{

// The chips that work on MIDI events. Each keeps no state beside its pins and takes no lock: process runs
// on the thread that makes an input traverse, one thread at a time per circuit.

/** Turns the event of "incoming" into "timeStamp" (ms), then "logic" (notes, or controllers read as
    notes), "normal" (controllers and pitch wheels, optionally centred) or "trigger" (program changes).
    Any input that traverses dispatches the held event again. */
class MidiEventDispatch : public mapping::Chip
{
public:
    /** Registers "incoming", "trigger", "logic", "normal", "timeStamp", "useCenteredCCandPW",
        "centerCCandPWvalueRange" ("64 64") and "interpretCCasNote". Building thread. */
    MidiEventDispatch();

    void process (mapping::ChipPin* pin) override;

private:
    MidiEventPin* const incoming;
    mapping::TriggerPin* const trigger;
    mapping::LogicPin* const logic;
    mapping::NormalPin* const normal;
    mapping::DoublePin* const timeStamp;
    mapping::LogicPin* const useCentered;
    mapping::Int2Pin* const centerRange;
    mapping::LogicPin* const asNote;

    JUCE_LEAK_DETECTOR (MidiEventDispatch)
};

/** Passes on, unchanged, the events of "incoming" of one command kind ("Note", "Note OFF", "Note ON",
    "CC"), with the "Id" and "Value" unless ignored. Only a new event acts; parameters do nothing. */
class MidiEventFilter : public mapping::Chip
{
public:
    /** The "Command" indexes. */
    enum Command : int32_t
    {
        note = 0,
        noteOff = 1,
        noteOn = 2,
        controller = 3
    };

    /** Registers "incoming", "Command", "Id", "Value", "ignore Id", "ignore Value", then "outgoing".
        Building thread. */
    MidiEventFilter();

    void process (mapping::ChipPin* pin) override;

private:
    MidiEventPin* const incoming;
    mapping::EnumPin* const command;
    mapping::IntPin* const id;
    mapping::IntPin* const value;
    mapping::LogicPin* const ignoreId;
    mapping::LogicPin* const ignoreValue;
    MidiEventPin* const outgoing;

    bool passes (const MidiEvent& event) const noexcept;

    JUCE_LEAK_DETECTOR (MidiEventFilter)
};

/** The raw value of the event of "incoming": "midiValue" for seven-bit values (0 for messages without
    one), "hiResMidiValue" for fourteen-bit controllers; a coarse half alone gives nothing. */
class MidiEventValueRetriever : public mapping::Chip
{
public:
    /** Registers "incoming", "midiValue", "hiResMidiValue". Building thread. */
    MidiEventValueRetriever();

    void process (mapping::ChipPin* pin) override;

private:
    MidiEventPin* const incoming;
    mapping::UnsignedCharPin* const midiValue;
    mapping::UnsignedShortPin* const hiResMidiValue;

    JUCE_LEAK_DETECTOR (MidiEventValueRetriever)
};

/** Test events: each trigger of "input" sends controller 1 on channel 1 with a value below 128 on
    "output", drawn from one generator for the whole process (seeded 1, so every run draws the same
    sequence). The generator is shared under a small lock: circuits of two controllers may run on two
    threads. */
class MidiEventGenerator : public mapping::Chip
{
public:
    /** Registers "input", then "output". Building thread. */
    MidiEventGenerator();

    void process (mapping::ChipPin* pin) override;

private:
    mapping::TriggerPin* const input;
    MidiEventPin* const output;

    JUCE_LEAK_DETECTOR (MidiEventGenerator)
};

/** The entry of a mapping's event into its preset circuit: "prototype" keeps the learned event, each
    event sent into "input" goes on to "output" unchanged. */
class MidiEventSource : public mapping::Chip
{
public:
    /** Registers "input", "prototype", then "output". Building thread. */
    MidiEventSource();

    /** Keeps the event in "prototype"; nothing goes out. The propagating thread. */
    void setPrototype (const MidiEvent& event) { prototype->send (event); }

    /** The event in "prototype". The propagating thread. */
    const MidiEvent& getPrototype() const noexcept { return prototype->getEvent(); }

    /** Sends the event into "input", which passes it on to "output" at once. The propagating thread. */
    void setInput (const MidiEvent& event) { input->send (event); }

    /** The event in "input". The propagating thread. */
    const MidiEvent& getInput() const noexcept { return input->getEvent(); }

    void process (mapping::ChipPin* pin) override;

private:
    MidiEventPin* const input;
    MidiEventPin* const prototype;
    MidiEventPin* const output;

    JUCE_LEAK_DETECTOR (MidiEventSource)
};

/** Fires "output" for every event that reaches "input". */
class MidiEventToTrigger : public mapping::ToTrigger<MidiEventPin>
{
public:
    MidiEventToTrigger() = default;
};

} // namespace midi
