#pragma once

#include "audio/BrioAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace torvane_engine
{

/** One host parameter beside the engine value it mirrors. The audio thread reads the host's moves and
    queues the engine's; the message thread hands a queued value to the host (setValueNotifyingHost takes
    the parameter's listener lock, so it never runs in a block). While a value waits for the message
    thread, the host's older value is not taken for a move of its own; a host that moves meanwhile keeps
    its move, which the next block takes. */
class HostParameterLink
{
public:
    /** Binds the host parameter (or none) with the value both sides start from. Message thread, with the
        audio lock held or before the audio starts. */
    void bind (juce::AudioProcessorParameter* parameter, float startValue) noexcept
    {
        host = parameter;
        lastSeen = startValue;
        delivered.store (queued.load (std::memory_order_relaxed), std::memory_order_relaxed);
    }

    /** True, with the host's value in `value`, when the host moved since the last look. A value that is not
        a number is no move, and the engine's value queued next answers it; one past the normalised range
        is its end. Audio thread. */
    bool takeHostMove (float& value) noexcept
    {
        if (host == nullptr || isWaiting())
            return false;
        const float fromHost = host->getValue();
        if (fromHost == lastSeen)
            return false;
        lastSeen = fromHost;
        if (std::isnan (fromHost))
            return false;
        value = std::clamp (fromHost, 0.0f, 1.0f);
        return true;
    }

    /** Queues an engine value the host has not seen; true when one was queued, and the caller then raises
        the flag that runs deliverToHost. Audio thread: no locks or allocation. */
    bool queueEngineValue (float value) noexcept
    {
        if (host == nullptr || value == lastSeen)
            return false;
        lastSeen = value;
        hostWhenQueued.store (host->getValue(), std::memory_order_relaxed);
        toHost.store (value, std::memory_order_relaxed);
        queued.fetch_add (1, std::memory_order_release);
        return true;
    }

    /** Hands the last queued value to the host, unless the host moved since it was queued. Message
        thread. */
    void deliverToHost()
    {
        const auto count = queued.load (std::memory_order_acquire);
        if (host == nullptr || count == delivered.load (std::memory_order_relaxed))
            return;
        // A host value that is not a number counts as unmoved when it was one already.
        const float now = host->getValue(), then = hostWhenQueued.load (std::memory_order_relaxed);
        if (now == then || (std::isnan (now) && std::isnan (then)))
            host->setValueNotifyingHost (toHost.load (std::memory_order_relaxed));
        delivered.store (count, std::memory_order_release);
    }

private:
    bool isWaiting() const noexcept
    {
        return queued.load (std::memory_order_relaxed) != delivered.load (std::memory_order_acquire);
    }

    juce::AudioProcessorParameter* host = nullptr;
    float lastSeen = 0.0f; // the audio thread's
    std::atomic<float> toHost{0.0f};
    std::atomic<float> hostWhenQueued{0.0f};
    std::atomic<std::uint32_t> queued{0};
    std::atomic<std::uint32_t> delivered{0};
};

/** The engine values a block changed, whose listeners the message thread tells afterwards: in a block a
    change is only stored (the listeners' lock and the change message stay out of it). */
class BlockParameterChanges
{
public:
    /** Stores a changed value of local parameter `local` (index `index`) and remembers it; false when the
        value is unchanged. Audio thread: no locks or allocation. */
    bool store (brio::BrioAudioProcessor& processor, int local, int index, float value) noexcept
    {
        if (processor.getParameterValue (index) == value)
            return false;
        processor.storeParameterValue (index, value);
        changed.fetch_or (std::uint64_t{1} << local, std::memory_order_release);
        return true;
    }

    /** Tells the listeners of each remembered change once, through `tell (index, value)` with the value
        the parameter has now (`indexes` maps a local to its parameter index), then sends the processor's
        change message when there was one; answers the locals told as bits. Message thread. */
    template <typename Indexes, typename Tell>
    std::uint64_t tellListeners (brio::BrioAudioProcessor& processor, const Indexes& indexes, Tell&& tell)
    {
        const auto bits = changed.exchange (0, std::memory_order_acquire);
        for (size_t local = 0; local < indexes.size() && local < 64; ++local)
            if ((bits & (std::uint64_t{1} << local)) != 0)
                tell (indexes[local], processor.getParameterValue (indexes[local]));
        if (bits != 0)
            processor.sendChangeMessage();
        return bits;
    }

private:
    std::atomic<std::uint64_t> changed{0};
};

} // namespace torvane_engine
