#pragma once

#include "mididevices/MidiDeviceLayer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace midi
{

/** A stand-in for the system's MIDI devices where there are none (tests, benchmarks): devices are plugged
    and unplugged by hand, and one driver thread delivers the messages sent to every opened input while
    holding the backend's lock, which opening and closing an input take too, as the system's client does.
    Opening or closing waits at most the lock time-out for that lock and counts a stall when it gives up
    (an open then fails), so that a lock-order fault shows as a count instead of a hang. */
class FakeMidiBackend final : public MidiDeviceBackend
{
public:
    /** Starts the driver thread. */
    explicit FakeMidiBackend (std::chrono::milliseconds lockTimeOut = std::chrono::milliseconds (2000));

    /** Stops the driver thread; every opened device must be closed first. */
    ~FakeMidiBackend() override;

    /** Plugs an input of that name on a client of its own; answers its identifier, "client-port" as
        ALSA's are. Any thread. */
    juce::String plugInput (const juce::String& name);

    /** Plugs an output of that name on a client of its own; answers its identifier. Any thread. */
    juce::String plugOutput (const juce::String& name);

    /** Plugs a port of that name on the client (a system device with several ports); answers its
        identifier. Any thread. */
    juce::String plugPort (const juce::String& name, bool isInput, int client);

    /** Unplugs the device: it leaves the lists, and its opened inputs receive nothing more. Any thread. */
    void unplug (const juce::String& identifier);

    /** Queues a message for the driver thread to deliver to the opened, started inputs of the device.
        Any thread. */
    void send (const juce::String& identifier, const juce::MidiMessage& message);

    /** Queues a partial system-exclusive block for the driver thread. Any thread. */
    void sendPartialSysex (const juce::String& identifier, const std::vector<juce::uint8>& bytes);

    /** Delivers a message at once on the calling thread, as the driver does: under the backend's lock.
        Any thread. */
    void deliver (const juce::String& identifier, const juce::MidiMessage& message);

    /** Waits until everything queued so far has been delivered, at most the deadline. Any thread. */
    bool waitUntilDelivered (std::chrono::milliseconds deadline = std::chrono::milliseconds (5000));

    /** Runs before an open or a close takes the backend's lock, on that thread; empty: nothing. Set while
        nothing is opened or closed. */
    void setBeforeLock (std::function<void()> hook);

    /** Queues the message and waits, at most the deadline, until the driver holds the backend's lock to
        deliver it. Any thread. */
    bool
    sendAndWaitUntilDriverHoldsLock (const juce::String& identifier, const juce::MidiMessage& message,
                                     std::chrono::milliseconds deadline = std::chrono::milliseconds (5000));

    /** Opens and closes that gave up waiting for the backend's lock. Any thread. */
    int getLockStalls() const noexcept { return lockStalls.load(); }

    /** How often an input of the device was opened. Any thread. */
    int getOpenCount (const juce::String& identifier) const;

    /** Inputs of the device open now. Any thread. */
    int getOpenInputCount (const juce::String& identifier) const;

    /** What was sent to the outputs of the device, in order. Any thread. */
    std::vector<juce::MidiMessage> getSentMessages (const juce::String& identifier) const;

    /** How many messages were sent to the outputs of the device. Any thread. */
    size_t getSentCount (const juce::String& identifier) const;

    std::vector<MidiDeviceInfo> getInputs() override;
    std::vector<MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                MidiDeviceCallback* callback) override;
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) override;

private:
    struct Device
    {
        MidiDeviceInfo info;
        bool isInput = true;
        int opens = 0;
        std::vector<juce::MidiMessage> sent;
    };

    struct Port;
    class Input;
    class Output;

    struct Pending
    {
        juce::String identifier;
        juce::MidiMessage message;
        std::vector<juce::uint8> sysex;
        bool partial = false;
    };

    const std::chrono::milliseconds lockTimeOut;
    std::atomic<int> lockStalls{0};

    // Guards the devices and the opened ports; the driver holds it for each delivery.
    mutable std::mutex driverLock;
    std::vector<Device> devices;
    std::vector<std::shared_ptr<Port>> ports;
    int nextDevice = 1;
    int nextPort = 0;
    std::function<void()> beforeLock;

    mutable std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<Pending> queue;
    long queued = 0, deliveriesStarted = 0, delivered = 0;
    bool stopping = false;
    std::thread driver;

    juce::String plug (const juce::String& name, bool isInput);
    void run();
    void deliverLocked (const Pending& pending);
    bool takeLockForOpenOrClose (std::unique_lock<std::mutex>& held);
    void closePort (const std::shared_ptr<Port>& port);
    Device* findDevice (const juce::String& identifier);
    const Device* findDevice (const juce::String& identifier) const;
};

} // namespace midi
