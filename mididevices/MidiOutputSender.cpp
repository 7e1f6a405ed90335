/*
 * Hands MIDI messages to an output device from a background thread, so that callers do not wait
 * for the device. send fills the queue and run empties it from the front, with one mutex over the
 * queue, the stop flag and the count of the message being written.
 */
#include "mididevices/MidiOutputSender.h"

#include <chrono>

namespace midi
{

// The thread is the last data member, so the device, the lock and the queue exist before run
// starts to use them.
MidiOutputSender::MidiOutputSender (std::unique_ptr<MidiOutputDevice> opened)
    : device (std::move (opened)), thread ([this] { run(); })
{
}

MidiOutputSender::~MidiOutputSender()
{
    {
        const std::lock_guard held (lock);
        pending.clear();
        stopping = true;
    }
    wake.notify_all();
    // A message already taken from the queue is still written before the join returns, and the
    // device is destroyed after that.
    thread.join();
}

std::unique_ptr<MidiOutputSender> MidiOutputSender::open (const juce::String& name)
{
    for (const auto& output : MidiDeviceLayer::getOutputs())
        if (output.name == name)
        {
            auto opened = MidiDeviceLayer::openOutput (output.identifier);
            return opened != nullptr ? std::make_unique<MidiOutputSender> (std::move (opened)) : nullptr;
        }
    return nullptr;
}

bool MidiOutputSender::isPresent (const juce::String& name)
{
    for (const auto& output : MidiDeviceLayer::getOutputs())
        if (output.name == name)
            return true;
    return false;
}

void MidiOutputSender::send (const juce::MidiBuffer& buffer)
{
    {
        const std::lock_guard held (lock);
        for (const auto metadata : buffer)
            pending.push_back (metadata.getMessage());
    }
    wake.notify_one();
}

int MidiOutputSender::getPendingCount() const
{
    const std::lock_guard held (lock);
    // The message in the thread's hands has left the queue but counts until the device call
    // returns; with 3 queued and 1 being written the answer is 4.
    return static_cast<int> (pending.size()) + writing;
}

bool MidiOutputSender::drain()
{
    for (int poll = 0; poll < drainPollLimit && getPendingCount() > 0; ++poll)
        std::this_thread::sleep_for (std::chrono::milliseconds (drainPollMilliseconds));
    // Asked afresh, because the loop also ends at the poll limit, after about a second or more.
    return getPendingCount() == 0;
}

void MidiOutputSender::run()
{
    std::unique_lock held (lock);
    for (;;)
    {
        wake.wait (held, [this] { return stopping || !pending.empty(); });
        // Stopping is tested before the queue is touched, since the wait also ends with an empty
        // queue.
        if (stopping)
            return;

        auto message = std::move (pending.front());
        pending.pop_front();
        writing = 1;
        // The lock is released during the device call, so send and getPendingCount do not wait for
        // a slow device.
        held.unlock();
        device->sendMessageNow (message);
        held.lock();
        writing = 0;
    }
}

} // namespace midi
