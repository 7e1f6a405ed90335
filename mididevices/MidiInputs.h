#pragma once

#include "foundation/core/Ref.h"
#include "mididevices/MidiIn.h"
#include "mididevices/MidiInCallback.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <utility>
#include <vector>

namespace midi
{

/** The process-wide registry of MIDI inputs: one MidiIn per input name (the fixed names the program
    registers, such as the plug-in's "VST MIDI", and, when scanning, every present device), and the routing
    that hands every event of an input to the callbacks registered for it. Whenever the poll registers or
    removes inputs, the names are published to the listeners on the main thread. */
class MidiInputs : private juce::Timer, private juce::AsyncUpdater
{
public:
    /** Told the names of the registered inputs whenever they change. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The names of the registered inputs, in order of registration. Main thread. */
        virtual void midiInputsChanged (const juce::StringArray& names) = 0;
    };

    /** Delivers every event of every input to the callbacks of that input, under its own lock. */
    class Routing : public MidiInCallback
    {
    public:
        /** Drops Active Sensing; otherwise, when the source's input is open, calls each of its callbacks in
            order (system messages only those that take them), holding the routing's lock and the input.
            The delivering thread. */
        void handleMidiEvent (MidiInputDevice* source, const MidiEvent& event) override;

        /** The first input with a callback whose device is source (null: the virtual input). Any thread. */
        core::Ref<MidiIn> findInput (const MidiInputDevice* source) const;

        /** Stores the pair once and, when it is new, starts the input after the lock is released: the
            driver holds its own lock while it waits for the routing's, and opening takes the driver's.
            Main thread. */
        void addCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback);

        /** Removes the pair; when none of the input's callbacks is left, the input is stopped after the
            lock is released. Main thread. */
        void removeCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback);

        /** Removes every callback of the input without stopping it. Main thread. */
        void removeAllCallbacks (const core::Ref<MidiIn>& input);

        /** The recursive lock every delivery holds. The mapping tables those deliveries walk take it for
            their edits, and other sources of controller events (the tablet link) for their deliveries, so
            that no edit reshapes a table while an event walks it. Any thread. */
        const juce::CriticalSection& getDeliveryLock() const noexcept { return lock; }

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

    /** Adds a listener of the published names (not owned, not twice). Main thread. */
    void addListener (Listener* listener);

    /** Removes a listener. Main thread. */
    void removeListener (Listener* listener);

    /** The name cut before its first "(" (trailing blanks removed) when its last parentheses hold a plain
        integer: "Device (2)", "Device(3)" and "Device (2) Port" give "Device"; "Device (02)" and
        "Device (A)" stay as they are. Any thread. */
    static juce::String getBaseName (const juce::String& name);

private:
    MidiInputs() = default;
    ~MidiInputs() override;

    void timerCallback() override;
    void handleAsyncUpdate() override;
    void poll();
    void openInput (const juce::String& name);
    void closeInput (const juce::String& name);
    bool matchesFixedName (const juce::String& name) const;

    Routing routing;
    std::vector<core::Ref<MidiIn>> inputs;
    juce::StringArray names;
    juce::StringArray fixedNames;
    juce::ListenerList<Listener> listeners;
    bool scanningDevices = false;

    static inline std::mutex instanceLock;
    static inline MidiInputs* instance = nullptr;
};

} // namespace midi
