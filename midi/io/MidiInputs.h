#pragma once

#include "foundation/core/Ref.h"
#include "midi/io/MidiIn.h"
#include "midi/io/MidiInCallback.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <utility>
#include <vector>

namespace midi
{

/** The process-wide registry of MIDI inputs: one MidiIn per input name (the fixed names the program
    registers, such as the plug-in's "VST MIDI", and, when scanning, every present device), and the routing
    that hands every event of an input to the callbacks registered for it. */
class MidiInputs : private juce::Timer
{
public:
    /** Delivers every event of every input to the callbacks of that input, under its own lock. */
    class Routing : public MidiInCallback
    {
    public:
        /** Drops Active Sensing; otherwise, when the source's input is open, calls each of its callbacks in
            order (system messages only those that take them). The delivering thread. */
        void handleMidiEvent (juce::MidiInput* source, const juce::MidiMessage& message) override;

        /** The first input with a callback whose device is source (null: the virtual input). Any thread. */
        core::Ref<MidiIn> findInput (const juce::MidiInput* source) const;

        /** Stores the pair once and starts the input. Main thread. */
        void addCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback);

        /** Removes the pair; the input is stopped when none of its callbacks is left. Main thread. */
        void removeCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback);

        /** Removes every callback of the input without stopping it. Main thread. */
        void removeAllCallbacks (const core::Ref<MidiIn>& input);

    private:
        // Ordered by the input's name, entries of equal names in the order they were added.
        std::vector<std::pair<core::Ref<MidiIn>, MidiInCallback*>> callbacks;
        juce::CriticalSection lock;
    };

    /** The registry, created on first use. Any thread. */
    static MidiInputs& getInstance();

    /** Deletes the registry, its routing and its inputs. Main thread, at shut-down. */
    static void deleteInstance();

    /** Registers name at the next poll and keeps it registered. Main thread. */
    void addFixedInput (const juce::String& name);

    /** Stores whether devices are scanned, polls at once, then every 500 ms. Main thread. */
    void startPolling (bool scanDevices);

    /** The input of that name (exact), or null. Main thread. */
    core::Ref<MidiIn> getInput (const juce::String& name) const;

    /** Routes the input's events to callback too; false when no input has that name. Main thread. */
    bool addCallback (const juce::String& name, MidiInCallback* callback);

    /** Stops routing the input's events to callback. Main thread. */
    void removeCallback (const juce::String& name, MidiInCallback* callback);

    /** Sets the input's 14-bit pairing and starts it; false for an unknown name or a failed start.
        Main thread. */
    bool enableInput (const juce::String& name, bool hiRes);

    /** Closes the input's device, keeping its callbacks; false for an unknown name. Main thread. */
    bool disableInput (const juce::String& name);

    /** The names of the registered inputs, in order of registration. Main thread. */
    const juce::StringArray& getInputNames() const noexcept { return names; }

    /** The routing of every input. Any thread. */
    Routing& getRouting() noexcept { return routing; }

private:
    MidiInputs() = default;
    ~MidiInputs() override;

    void timerCallback() override;
    void poll();
    void openInput (const juce::String& name);
    void closeInput (const juce::String& name);
    bool matchesFixedName (const juce::String& name) const;

    Routing routing;
    std::vector<core::Ref<MidiIn>> inputs;
    juce::StringArray names;
    juce::StringArray fixedNames;
    bool scanningDevices = false;

    static inline std::mutex instanceLock;
    static inline MidiInputs* instance = nullptr;
};

} // namespace midi
