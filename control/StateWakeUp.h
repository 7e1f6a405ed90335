#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace control
{

/** Wakes the state delivery thread from any thread without a lock: signal sets a flag and, only when it
    was clear, wakes the sleeper through the kernel (a futex on Linux). The sleeper clears the flag before
    it looks for work, so a signal that comes while it works is not lost: its next wait returns at once. */
class StateWakeUp
{
public:
    /** Wakes the sleeper, or makes its next wait return at once. Any thread; lock-free. */
    void signal() noexcept;

    /** Clears the flag before the sleeper looks for work. A read-modify-write, so that a signal it clears
        also makes visible everything its sender wrote before signalling. The sleeping thread. */
    void reset() noexcept { pending.exchange (0, std::memory_order_acq_rel); }

    /** Sleeps until signalled, or for at most timeoutMs when it is not negative; returns at once when a
        signal came since the last reset. The sleeping thread. */
    void wait (int timeoutMs) noexcept;

private:
    std::atomic<uint32_t> pending{0};

#if !JUCE_LINUX
    juce::WaitableEvent event;
#endif
};

} // namespace control
