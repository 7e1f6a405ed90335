#pragma once

#include "mididevices/MidiDeviceLayer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace midi
{

/** An opened MIDI output with a sender thread of its own: a send queues the messages of a batch in order
    and returns at once, and the thread writes them to the device one by one as they come. It answers how
    many messages still wait, so that whoever closes it can let them leave first (JUCE 7's output tells no
    such count, and its timed block send computes its time stamps from 0 × ∞). */
class MidiOutputSender
{
public:
    /** How often and how long `drain` polls. */
    static constexpr int drainPollMilliseconds = 1;
    static constexpr int drainPollLimit = 1000;

    /** Takes the opened device and starts the sender thread. Any thread. */
    explicit MidiOutputSender (std::unique_ptr<MidiOutputDevice> opened);

    /** Drops what still waits, stops the thread and closes the device. Any thread but the sender's. */
    ~MidiOutputSender();

    /** Opens the first present output named exactly so through the device layer; null when there is none
        or it fails to open. Main thread. */
    static std::unique_ptr<MidiOutputSender> open (const juce::String& name);

    /** Whether an output named exactly so is present. Main thread. */
    static bool isPresent (const juce::String& name);

    /** Queues every message of the buffer, in order, for the sender thread. Any thread. */
    void send (const juce::MidiBuffer& buffer);

    /** The messages queued and not yet written. Any thread. */
    int getPendingCount() const;

    /** Waits while messages are pending, polling every millisecond at most 1000 times; answers whether
        none is left. Any thread but the sender's. */
    bool drain();

private:
    std::unique_ptr<MidiOutputDevice> device;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<juce::MidiMessage> pending;
    int writing = 0;
    bool stopping = false;
    std::thread thread;

    void run();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiOutputSender)
};

} // namespace midi
