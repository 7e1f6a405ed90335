/*
 * Builds, copies and destroys control messages while keeping a process-wide tally of those alive.
 * The public constructors pad missing values with void and delegate to the private one, so a new
 * message is counted in one place and a copy in the copy constructor.
 */
#include "video/core/ControlMessage.h"

#include <utility>

namespace video
{

std::atomic<int> ControlMessage::instanceCount{0};

ControlMessage::ControlMessage (int t, MessageId i, int c, std::array<juce::var, 4> v)
    : id (i), target (t), count (c), values (std::move (v))
{
    // Relaxed order is enough, as the tally publishes no other data.
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

ControlMessage::ControlMessage (int t, MessageId i) : ControlMessage (t, i, 0, {}) {}

ControlMessage::ControlMessage (int t, MessageId i, const juce::var& v0)
    : ControlMessage (t, i, 1, {v0, {}, {}, {}})
{
}

ControlMessage::ControlMessage (int t, MessageId i, const juce::var& v0, const juce::var& v1)
    : ControlMessage (t, i, 2, {v0, v1, {}, {}})
{
}

ControlMessage::ControlMessage (int t, MessageId i, const juce::var& v0, const juce::var& v1,
                                const juce::var& v2)
    : ControlMessage (t, i, 3, {v0, v1, v2, {}})
{
}

ControlMessage::ControlMessage (int t, MessageId i, const juce::var& v0, const juce::var& v1,
                                const juce::var& v2, const juce::var& v3)
    : ControlMessage (t, i, 4, {v0, v1, v2, v3})
{
}

// The Node base is built afresh, so no queue link is carried over. The reply and event pointers
// are shared: signalling the copy wakes the original's poster.
ControlMessage::ControlMessage (const ControlMessage& other)
    : core::LockFreeQueue<ControlMessage>::Node(), id (other.id), target (other.target), count (other.count),
      values (other.values), reply (other.reply), waitEvent (other.waitEvent)
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

ControlMessage::~ControlMessage()
{
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

} // namespace video
