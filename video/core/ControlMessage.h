#pragma once

#include "video/core/ControlMessageId.h"

#include "foundation/core/LockFreeQueue.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

namespace video
{

/** One change of the video picture for the render thread: an identifier (MessageId), a target and up to
    four values, with an optional completion event and reply for synchronous requests. The poster keeps
    its own message; the render core queues a copy and frees it once handled. */
class ControlMessage : public core::LockFreeQueue<ControlMessage>::Node
{
public:
    /** A message without values. Any thread. */
    ControlMessage (int target, MessageId id);

    /** A message with one value. Any thread. */
    ControlMessage (int target, MessageId id, const juce::var& v0);

    /** A message with two values. Any thread. */
    ControlMessage (int target, MessageId id, const juce::var& v0, const juce::var& v1);

    /** A message with three values. Any thread. */
    ControlMessage (int target, MessageId id, const juce::var& v0, const juce::var& v1, const juce::var& v2);

    /** A message with four values. Any thread. */
    ControlMessage (int target, MessageId id, const juce::var& v0, const juce::var& v1, const juce::var& v2,
                    const juce::var& v3);

    /** Copies every field, the reply and wait pointers included. Any thread. */
    ControlMessage (const ControlMessage& other);

    ControlMessage& operator= (const ControlMessage&) = delete;

    /** Counts the instance down. Any thread. */
    ~ControlMessage();

    /** The message identifier. Any thread. */
    MessageId getId() const noexcept { return id; }

    /** What the message addresses (channel, row, slot or nothing, per identifier). Any thread. */
    int getTarget() const noexcept { return target; }

    /** How many values the constructor was given (0 to 4). Any thread. */
    int getCount() const noexcept { return count; }

    /** Value 0 (void when not given). Any thread. */
    const juce::var& getValue0() const noexcept { return values[0]; }

    /** Value 1 (void when not given). Any thread. */
    const juce::var& getValue1() const noexcept { return values[1]; }

    /** Value 2 (void when not given). Any thread. */
    const juce::var& getValue2() const noexcept { return values[2]; }

    /** Value 3 (void when not given). Any thread. */
    const juce::var& getValue3() const noexcept { return values[3]; }

    /** Where a synchronous request's answer goes; the poster owns it. Poster's thread, before posting. */
    void setReply (juce::var* destination) noexcept { reply = destination; }

    /** The answer's destination, or null. Render thread. */
    juce::var* getReply() const noexcept { return reply; }

    /** The event the render thread signals once the message was handled; the poster owns it. Poster's
        thread, before posting. */
    void setWaitEvent (juce::WaitableEvent* event) noexcept { waitEvent = event; }

    /** Whether a poster waits for this message. Any thread. */
    bool hasWaitEvent() const noexcept { return waitEvent != nullptr; }

    /** Wakes the waiting poster, if any. Render thread (or the core when it drops the message). */
    void signalWaitEvent() const
    {
        if (waitEvent != nullptr)
            waitEvent->signal();
    }

    /** Messages alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    ControlMessage (int target, MessageId id, int count, std::array<juce::var, 4> values);

    MessageId id;
    int target;
    int count;
    std::array<juce::var, 4> values;
    juce::var* reply = nullptr;
    juce::WaitableEvent* waitEvent = nullptr;

    static std::atomic<int> instanceCount;
};

} // namespace video
