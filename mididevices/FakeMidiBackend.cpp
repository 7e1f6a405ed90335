/*
 * Stands in for a MIDI driver: devices are plugged by call, input messages are delivered on a
 * thread of the backend's own, and output messages are stored for tests to read. Senders put
 * messages in a queue under queueLock, and the thread delivers them with driverLock held, the lock
 * that opening and closing an input also need. A callback that waits for another thread's open or
 * close therefore ends in a counted stall after the time-out instead of a deadlock. Where both
 * locks are held, driverLock is taken first; taking them the other way round could deadlock with
 * the delivery thread.
 */
#include "mididevices/FakeMidiBackend.h"

#include <algorithm>

namespace midi
{

// Shared between an Input and the backend's list, so it lives on if either lets go first. The two
// flags are atomic because start and closePort write them without driverLock while the driver
// reads them.
struct FakeMidiBackend::Port
{
    juce::String identifier;
    MidiDeviceCallback* callback = nullptr;
    MidiInputDevice* device = nullptr;
    std::atomic<bool> started{false};
    std::atomic<bool> closed{false};
};

class FakeMidiBackend::Input final : public MidiInputDevice
{
public:
    Input (FakeMidiBackend& owner, std::shared_ptr<Port> opened) : backend (owner), port (std::move (opened))
    {
        port->device = this;
    }

    // Closing may wait for the driver up to the time-out, and it uses the backend, which must
    // therefore outlive its inputs.
    ~Input() override { backend.closePort (port); }

    // Messages delivered before this call are dropped for this port, not kept for later.
    void start() override { port->started = true; }

private:
    FakeMidiBackend& backend;
    std::shared_ptr<Port> port;
};

// Holds the identifier and looks the device up for each message, since a pointer into the device
// list would dangle after a plug or unplug. Messages to an unplugged device are dropped.
class FakeMidiBackend::Output final : public MidiOutputDevice
{
public:
    Output (FakeMidiBackend& owner, juce::String id) : backend (owner), identifier (std::move (id)) {}

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        const std::lock_guard held (backend.driverLock);

        if (auto* device = backend.findDevice (identifier))
            device->sent.push_back (message);
    }

private:
    FakeMidiBackend& backend;
    const juce::String identifier;
};

FakeMidiBackend::FakeMidiBackend (std::chrono::milliseconds timeOut) : lockTimeOut (timeOut)
{
    driver = std::thread ([this] { run(); });
}

FakeMidiBackend::~FakeMidiBackend()
{
    {
        // Set under the lock so that the thread can't miss it between testing its condition and
        // going to sleep. The lock is released before the join, because the thread needs it to
        // wake up.
        const std::lock_guard held (queueLock);
        stopping = true;
    }

    queueChanged.notify_all();
    driver.join();
}

juce::String FakeMidiBackend::plug (const juce::String& name, bool isInput)
{
    int client = 0;
    {
        // Released before plugPort is called, which locks the same non-recursive mutex.
        const std::lock_guard held (driverLock);
        client = 1000 + nextDevice++;
    }
    return plugPort (name, isInput, client);
}

juce::String FakeMidiBackend::plugPort (const juce::String& name, bool isInput, int client)
{
    const std::lock_guard held (driverLock);
    // The port number keeps rising across clients, so a device plugged again under its old name
    // gets a new identifier. Client 1003 with port number 5 gives "1003-5".
    const auto identifier = juce::String (client) + "-" + juce::String (nextPort++);
    devices.push_back ({{name, identifier}, isInput, 0, {}});
    return identifier;
}

juce::String FakeMidiBackend::plugInput (const juce::String& name)
{
    return plug (name, true);
}

juce::String FakeMidiBackend::plugOutput (const juce::String& name)
{
    return plug (name, false);
}

void FakeMidiBackend::unplug (const juce::String& identifier)
{
    // The device's sent messages and open count go with it. Ports opened on it stay listed until
    // their Input closes them.
    const std::lock_guard held (driverLock);
    std::erase_if (devices, [&] (const Device& d) { return d.info.identifier == identifier; });
}

// The caller must hold driverLock, and the pointer is good only until a device is plugged or
// unplugged.
FakeMidiBackend::Device* FakeMidiBackend::findDevice (const juce::String& identifier)
{
    for (auto& device : devices)
        if (device.info.identifier == identifier)
            return &device;

    return nullptr;
}

const FakeMidiBackend::Device* FakeMidiBackend::findDevice (const juce::String& identifier) const
{
    return const_cast<FakeMidiBackend*> (this)->findDevice (identifier);
}

void FakeMidiBackend::send (const juce::String& identifier, const juce::MidiMessage& message)
{
    {
        const std::lock_guard held (queueLock);
        queue.push_back ({identifier, message, {}, false});
        // Counted even if no such device exists; the delivery then reaches nobody but still
        // completes, so waiters are not left hanging.
        ++queued;
    }

    queueChanged.notify_all();
}

void FakeMidiBackend::sendPartialSysex (const juce::String& identifier, const std::vector<juce::uint8>& bytes)
{
    {
        const std::lock_guard held (queueLock);
        queue.push_back ({identifier, {}, bytes, true});
        ++queued;
    }

    queueChanged.notify_all();
}

// Runs the callbacks on the calling thread before returning. It goes past the queue and its
// counters, so waitUntilDelivered takes no account of it.
void FakeMidiBackend::deliver (const juce::String& identifier, const juce::MidiMessage& message)
{
    const std::lock_guard held (driverLock);
    deliverLocked ({identifier, message, {}, false});
}

// Expects driverLock to be held, which keeps the port list stable during the callbacks. Each
// started and unclosed port on the device gets the message, so a device opened twice is heard
// twice.
void FakeMidiBackend::deliverLocked (const Pending& pending)
{
    if (findDevice (pending.identifier) == nullptr)
        return;

    for (const auto& port : ports)
    {
        if (port->identifier != pending.identifier || !port->started || port->closed)
            continue;

        if (pending.partial)
            port->callback->handlePartialSysexMessage (port->device, pending.sysex.data(),
                                                       int (pending.sysex.size()), 0.0);
        else
            port->callback->handleIncomingMidiMessage (port->device, pending.message);
    }
}

void FakeMidiBackend::run()
{
    std::unique_lock waiting (queueLock);

    for (;;)
    {
        queueChanged.wait (waiting, [this] { return stopping || !queue.empty(); });

        // Tested before the queue is looked at, so messages still waiting at shutdown are
        // discarded.
        if (stopping)
            return;

        const auto pending = std::move (queue.front());
        queue.pop_front();
        // Let go before driverLock is taken, which keeps the lock order and lets senders add
        // messages while a callback runs.
        waiting.unlock();

        {
            const std::lock_guard held (driverLock);

            {
                // Counted while driverLock is already held, so whoever sees the new count knows
                // that the driver got the lock for this message.
                const std::lock_guard counted (queueLock);
                ++deliveriesStarted;
            }

            queueChanged.notify_all();
            deliverLocked (pending);
        }

        waiting.lock();
        ++delivered;
        queueChanged.notify_all();
    }
}

bool FakeMidiBackend::waitUntilDelivered (std::chrono::milliseconds deadline)
{
    std::unique_lock waiting (queueLock);
    // Fixed at the start, so later messages don't prolong the wait. With 5 queued and 3 delivered,
    // it ends when delivered reaches 5.
    const auto target = queued;
    return queueChanged.wait_for (waiting, deadline, [&] { return delivered >= target; });
}

bool FakeMidiBackend::sendAndWaitUntilDriverHoldsLock (const juce::String& identifier,
                                                       const juce::MidiMessage& message,
                                                       std::chrono::milliseconds deadline)
{
    long target = 0;

    {
        const std::lock_guard held (queueLock);
        queue.push_back ({identifier, message, {}, false});
        // The message's place in the queue's whole history. As one thread delivers in order, a
        // started count of 4 means that the fourth message has begun. The lock is still held on
        // return only if the callback is still running.
        target = ++queued;
    }

    queueChanged.notify_all();
    std::unique_lock waiting (queueLock);
    return queueChanged.wait_for (waiting, deadline, [&] { return deliveriesStarted >= target; });
}

void FakeMidiBackend::setBeforeLock (std::function<void()> hook)
{
    // Stored without a lock, so set it before other threads open or close inputs.
    beforeLock = std::move (hook);
}

bool FakeMidiBackend::takeLockForOpenOrClose (std::unique_lock<std::mutex>& held)
{
    // Runs before the first attempt, with no lock taken here, so a test can use it to arrange who
    // holds the driver.
    if (beforeLock)
        beforeLock();

    // Tried in a loop rather than with a timed lock, which ThreadSanitizer does not follow.
    const auto deadline = std::chrono::steady_clock::now() + lockTimeOut;

    while (!driverLock.try_lock())
    {
        // Checked after a failed attempt, so even a time-out of zero tries the lock once.
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ++lockStalls;
            return false;
        }

        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    // The mutex is already locked; adopting it makes the caller's scope release it.
    held = std::unique_lock (driverLock, std::adopt_lock);
    return true;
}

std::unique_ptr<MidiInputDevice> FakeMidiBackend::openInput (const juce::String& identifier,
                                                             MidiDeviceCallback* callback)
{
    std::unique_lock<std::mutex> held;

    if (!takeLockForOpenOrClose (held))
        return nullptr;

    auto* device = findDevice (identifier);

    if (device == nullptr || !device->isInput)
        return nullptr;

    // Counts successful opens and does not go down on closing; getOpenInputCount tells how many
    // are open now.
    ++device->opens;
    auto port = std::make_shared<Port>();
    port->identifier = identifier;
    port->callback = callback;
    // Listed before its device pointer is set, which the Input constructor does on the next line.
    // The driver can't see the gap because the lock is held until the function returns.
    ports.push_back (port);
    return std::make_unique<Input> (*this, port);
}

void FakeMidiBackend::closePort (const std::shared_ptr<Port>& port)
{
    // Marked before waiting for the lock, so deliveries that come up meanwhile skip the port. Once
    // the lock is obtained, no callback of this port is still running.
    port->closed = true;
    std::unique_lock<std::mutex> held;

    // A close that cannot take the lock leaves the closed port listed: the driver skips it.
    if (takeLockForOpenOrClose (held))
        std::erase (ports, port);
}

std::unique_ptr<MidiOutputDevice> FakeMidiBackend::openOutput (const juce::String& identifier)
{
    // Waits as long as it takes: outputs use neither the hook nor the time-out, and add no stalls.
    const std::lock_guard held (driverLock);
    auto* device = findDevice (identifier);

    if (device == nullptr || device->isInput)
        return nullptr;

    ++device->opens;
    return std::make_unique<Output> (*this, identifier);
}

std::vector<MidiDeviceInfo> FakeMidiBackend::getInputs()
{
    const std::lock_guard held (driverLock);
    std::vector<MidiDeviceInfo> infos;

    for (const auto& device : devices)
        if (device.isInput)
            infos.push_back (device.info);

    return infos;
}

std::vector<MidiDeviceInfo> FakeMidiBackend::getOutputs()
{
    const std::lock_guard held (driverLock);
    std::vector<MidiDeviceInfo> infos;

    for (const auto& device : devices)
        if (!device.isInput)
            infos.push_back (device.info);

    return infos;
}

int FakeMidiBackend::getOpenCount (const juce::String& identifier) const
{
    const std::lock_guard held (driverLock);
    const auto* device = findDevice (identifier);
    return device != nullptr ? device->opens : 0;
}

int FakeMidiBackend::getOpenInputCount (const juce::String& identifier) const
{
    const std::lock_guard held (driverLock);
    // Goes by the ports and not the devices, so an input left open after its device was unplugged
    // still counts.
    return int (std::count_if (ports.begin(), ports.end(),
                               [&] (const auto& port)
                               { return port->identifier == identifier && !port->closed; }));
}

std::vector<juce::MidiMessage> FakeMidiBackend::getSentMessages (const juce::String& identifier) const
{
    const std::lock_guard held (driverLock);
    const auto* device = findDevice (identifier);
    // A copy made under the lock, which the test can read while more messages are sent. It is
    // empty for an unknown or unplugged device.
    return device != nullptr ? device->sent : std::vector<juce::MidiMessage>{};
}

size_t FakeMidiBackend::getSentCount (const juce::String& identifier) const
{
    const std::lock_guard held (driverLock);
    const auto* device = findDevice (identifier);
    return device != nullptr ? device->sent.size() : 0;
}

} // namespace midi
