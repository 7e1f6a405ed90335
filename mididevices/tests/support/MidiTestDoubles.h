/*
 * Supplies the doubles shared by the MIDI tests: a tracker and a callback that record what they
 * are given, and a scope that installs them with a fake backend. Both recorders write under a lock
 * and hand out copies, so a test can read while another thread delivers. FakeDevices has to exist
 * before the registry is first used and cleans up in its destructor.
 */
#pragma once

#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiIn.h"
#include "mididevices/MidiInputs.h"

#include "settings/DummyTracker.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace midi_testing
{

/** Records the usage hits it is given, as "type|a|b|c" texts in order. */
class RecordingTracker : public google_analytics::DummyTracker
{
public:
    void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                    int value, bool interactive) override
    {
        record ("event|" + category + "|" + action + "|" + label + "|" + juce::String (value) + "|" +
                (interactive ? "interactive" : "background"));
    }

    void sendScreenView (const juce::String& screen, const juce::String& app,
                         const juce::String& version) override
    {
        record ("screen|" + screen + "|" + app + "|" + version);
    }

    void sendPageView (const juce::String& host, const juce::String& path, const juce::String& title) override
    {
        record ("page|" + host + "|" + path + "|" + title);
    }

    std::vector<juce::String> getHits() const
    {
        const std::lock_guard held (lock);
        return hits;
    }

private:
    void record (const juce::String& hit)
    {
        const std::lock_guard held (lock);
        hits.push_back (hit);
    }

    mutable std::mutex lock;
    std::vector<juce::String> hits;
};

/** Collects the events routed to it (from any thread), with the kind and 14-bit value of each. */
class EventCollector : public midi::MidiInCallback
{
public:
    explicit EventCollector (bool takesSystem = false) : wantsSystem (takesSystem) {}

    struct Received
    {
        int status;
        int kind;
        int hiResValue;
        int controller;
        // False for a message handed in with a null source.
        bool fromDevice;
    };

    void handleMidiEvent (midi::MidiInputDevice* source, const midi::MidiEvent& event) override
    {
        const std::lock_guard held (lock);
        received.push_back ({event.getMessage().getRawData()[0], event.getKind(), event.getHiResValue(),
                             event.getControllerNumber(), source != nullptr});
        // Set after the event is stored and while the lock is held, so whoever sees a count of 3
        // gets at least 3 events from get().
        count = int (received.size());
    }

    bool ignoresSystemMessages() const override { return !wantsSystem; }

    std::vector<Received> get() const
    {
        const std::lock_guard held (lock);
        return received;
    }

    std::vector<int> statuses() const
    {
        std::vector<int> result;

        // get() takes the lock and returns a copy. Locking here as well would lock the same
        // non-recursive mutex twice.
        for (const auto& r : get())
            result.push_back (r.status);

        return result;
    }

    // Atomic, so that a waiting test can poll it without taking the lock.
    std::atomic<int> count{0};

private:
    const bool wantsSystem;
    mutable std::mutex lock;
    std::vector<Received> received;
};

/** Makes the fake backend the device layer's for the scope, with a recording tracker, and deletes the
    registry at the end. */
class FakeDevices
{
public:
    FakeDevices()
    {
        midi::MidiDeviceLayer::setBackend (&backend);
        midi::MidiIn::setTracker (&tracker);
    }

    ~FakeDevices()
    {
        // The registry goes first, while the backend and the tracker its inputs may use are still
        // set and alive. The two members are destroyed after this body, when nothing points to
        // them any more.
        midi::MidiInputs::deleteInstance();
        midi::MidiIn::setTracker (nullptr);
        midi::MidiDeviceLayer::setBackend (nullptr);
    }

    midi::FakeMidiBackend backend;
    RecordingTracker tracker;
};

} // namespace midi_testing
