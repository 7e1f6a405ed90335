#pragma once

#include <chrono>

#include <sys/types.h>

namespace sys
{

/** Hands a child process to a thread of its own, so that the caller never waits for a child that does not
    answer: the thread waits up to the grace for the child to end by itself (not at all for a grace of zero),
    then kills it (SIGKILL) and reaps it. The thread uses nothing of JUCE, as the process may end while it
    waits. A child still being reaped when the process ends is killed by an exit handler, however many are
    being reaped then. Nothing for a pid of zero or less. Any thread. */
void reapInBackground (pid_t pid, std::chrono::milliseconds grace);

/** Kills every child that is still being reaped: what the exit handler does. Any thread. */
void endChildrenBeingReaped() noexcept;

} // namespace sys
