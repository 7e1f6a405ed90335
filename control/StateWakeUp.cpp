#include "control/StateWakeUp.h"

#if JUCE_LINUX
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#endif

namespace control
{

static_assert (sizeof (std::atomic<uint32_t>) == sizeof (uint32_t), "the flag is the futex word");

void StateWakeUp::signal() noexcept
{
    if (pending.exchange (1) != 0)
        return;

#if JUCE_LINUX
    syscall (SYS_futex, reinterpret_cast<uint32_t*> (&pending), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#else
    event.signal();
#endif
}

void StateWakeUp::wait (int timeoutMs) noexcept
{
    if (pending.load() != 0)
        return;

#if JUCE_LINUX
    timespec timeout{timeoutMs / 1000, (long)(timeoutMs % 1000) * 1000000L};
    // Sleeps only while the flag is still 0; a wake-up, a signal or the time limit end it.
    syscall (SYS_futex, reinterpret_cast<uint32_t*> (&pending), FUTEX_WAIT_PRIVATE, 0,
             timeoutMs < 0 ? nullptr : &timeout, nullptr, 0);
#else
    event.wait (timeoutMs < 0 ? -1.0 : (double)timeoutMs);
#endif
}

} // namespace control
