#include "foundation/sys/ChildReaper.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sys
{

namespace
{
    /** One child being reaped (0: a free place). Places are never freed, only used again: the list grows
        to the most children reaped at once, and the exit handler walks it without a lock. */
    struct Place
    {
        std::atomic<pid_t> pid{0};
        Place* next = nullptr;
    };

    std::atomic<Place*> places{nullptr};

    /** A free place holding the pid, or null when none can be had (no memory). */
    Place* takePlace (pid_t pid) noexcept
    {
        for (auto* place = places.load(); place != nullptr; place = place->next)
            if (pid_t empty = 0; place->pid.compare_exchange_strong (empty, pid))
                return place;

        auto* made = new (std::nothrow) Place();

        if (made == nullptr)
            return nullptr;

        made->pid.store (pid);
        made->next = places.load();

        while (!places.compare_exchange_weak (made->next, made))
        {
        }

        return made;
    }

    /** Whether the child has ended, leaving it unreaped: its pid stays its own until it is reaped. */
    bool hasEnded (pid_t pid, int options) noexcept
    {
        siginfo_t info{};
        return ::waitid (P_PID, (id_t)pid, &info, WEXITED | WNOWAIT | options) == 0 && info.si_pid == pid;
    }

    /** Waits for the child to end, up to the grace, then kills it; the child is left unreaped. */
    void waitForEnd (pid_t pid, std::chrono::milliseconds grace) noexcept
    {
        const auto deadline = std::chrono::steady_clock::now() + grace;

        while (std::chrono::steady_clock::now() < deadline)
        {
            if (hasEnded (pid, WNOHANG))
                return;

            ::usleep (5000);
        }

        ::kill (pid, SIGKILL);

        while (!hasEnded (pid, 0) && errno == EINTR)
        {
        }
    }
} // namespace

void endChildrenBeingReaped() noexcept
{
    for (auto* place = places.load(); place != nullptr; place = place->next)
        if (const auto pid = place->pid.load(); pid > 0)
            ::kill (pid, SIGKILL);
}

void reapInBackground (pid_t pid, std::chrono::milliseconds grace)
{
    if (pid <= 0)
        return;

    static const bool endsAtExit = std::atexit (endChildrenBeingReaped) == 0;
    auto* place = endsAtExit ? takePlace (pid) : nullptr;

    // A child the exit handler could not end is given no time to outlive the process.
    if (place == nullptr)
        grace = std::chrono::milliseconds (0);

    // The place is freed while the ended child is still unreaped, so the exit handler never kills a
    // process that took the pid over meanwhile.
    const auto reapAndFree = [pid, grace, place]
    {
        waitForEnd (pid, grace);

        if (place != nullptr)
            place->pid.store (0);

        ::waitpid (pid, nullptr, 0);
    };

    try
    {
        std::thread (reapAndFree).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to be had: reaped here, with the grace cut so that the wait stays short.
        ::kill (pid, SIGKILL);
        reapAndFree();
    }
}

} // namespace sys
