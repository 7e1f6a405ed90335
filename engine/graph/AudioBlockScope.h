#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** Marks the calling thread as running the audio graph's block while it lives (scopes nest). The graph's
    processors ask it so that calls made from inside the block (a quantised action firing, the session's
    pad requests) neither take the audio lock the block already holds nor tell listeners from the audio
    thread. Audio thread: one thread-local counter, no lock or allocation. */
class AudioBlockScope
{
public:
    AudioBlockScope() noexcept;
    ~AudioBlockScope();
    AudioBlockScope (const AudioBlockScope&) = delete;
    AudioBlockScope& operator= (const AudioBlockScope&) = delete;

    /** True while the calling thread runs the audio block. Any thread. */
    static bool isActive() noexcept;
};

/** Holds the audio lock a context answers for as long as it lives, or nothing inside the audio block. The
    lock is taken again when the context answered another one meanwhile (a device opened or closed), so
    the lock held is always the one the block uses. Control and message threads. */
class ScopedAudioLock
{
public:
    /** source answers the lock that excludes the block now: its getAudioLock(), or source() itself. */
    template <typename Source> explicit ScopedAudioLock (Source&& source)
    {
        if (AudioBlockScope::isActive())
            return;
        const auto getLock = [&source]() -> juce::CriticalSection&
        {
            if constexpr (requires { source.getAudioLock(); })
                return source.getAudioLock();
            else
                return source();
        };
        for (;;)
        {
            auto& candidate = getLock();
            candidate.enter();
            if (&candidate == &getLock())
            {
                held = &candidate;
                return;
            }
            candidate.exit();
        }
    }

    ~ScopedAudioLock()
    {
        if (held != nullptr)
            held->exit();
    }

    ScopedAudioLock (const ScopedAudioLock&) = delete;
    ScopedAudioLock& operator= (const ScopedAudioLock&) = delete;

private:
    juce::CriticalSection* held = nullptr;
};

} // namespace torvane_engine
