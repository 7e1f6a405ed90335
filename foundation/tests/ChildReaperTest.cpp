#include "foundation/sys/ChildReaper.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace
{
using testing_support::waitUntilWithoutMessageLoop;

/** A child running the program with the arguments; 0 when it could not be started. */
pid_t spawn (std::vector<const char*> arguments)
{
    arguments.push_back (nullptr);
    pid_t pid = 0;
    return ::posix_spawn (&pid, arguments[0], nullptr, nullptr, const_cast<char**> (arguments.data()),
                          environ) == 0
               ? pid
               : 0;
}

/** Whether no process has the pid any more: the child ended and was reaped. */
bool isGone (pid_t pid)
{
    return ::kill (pid, 0) != 0 && errno == ESRCH;
}

TEST (ChildReaper, AChildThatEndsWithinItsGraceIsReapedAndOneThatNeverEndsIsKilledAfterIt)
{
    const auto ends = spawn ({"/bin/true"});
    const auto neverEnds = spawn ({"/bin/sleep", "3600"});
    ASSERT_GT (ends, 0);
    ASSERT_GT (neverEnds, 0);

    sys::reapInBackground (ends, std::chrono::hours (1));
    sys::reapInBackground (neverEnds, std::chrono::milliseconds (100));

    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return isGone (ends); }, std::chrono::seconds (30)))
        << "reaped long before its grace is over";
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return isGone (neverEnds); }, std::chrono::seconds (30)));
}

TEST (ChildReaper, EveryChildStillBeingReapedWhenTheProcessEndsIsKilledHoweverMany)
{
    // More children at once than a table of a fixed size would hold, each given an hour to end by itself.
    std::vector<pid_t> children;

    for (int i = 0; i < 100; ++i)
    {
        const auto pid = spawn ({"/bin/sleep", "3600"});
        ASSERT_GT (pid, 0);
        children.push_back (pid);
        sys::reapInBackground (pid, std::chrono::hours (1));
    }

    sys::endChildrenBeingReaped(); // as the exit handler does

    const auto left = [&]
    { return std::count_if (children.begin(), children.end(), [] (pid_t pid) { return !isGone (pid); }); };
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return left() == 0; }, std::chrono::seconds (30)))
        << left() << " children outlive the process";

    for (const auto pid : children)
        if (!isGone (pid))
            ::kill (pid, SIGKILL); // so that a failed run leaves nothing behind
}

} // namespace
