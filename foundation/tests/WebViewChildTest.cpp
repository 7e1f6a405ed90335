#include "foundation/sys/WebViewChild.h"
#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

TEST (WebViewChild, TheTestMainTakesTheChildsCommandLine)
{
    EXPECT_TRUE (sys::webViewChildRunsThisProgram());

    const char* const ordinary[] = {"program", "--gtest_filter=x", nullptr};
    EXPECT_FALSE (sys::runWebViewChildIfAsked (2, ordinary).has_value());
    EXPECT_TRUE (sys::webViewChildRunsThisProgram());
}

namespace
{
/** Forks a copy of the process that leaves through exit, as a child whose exec failed does. */
int exitOfAForkedCopy()
{
    const auto pid = fork();
    if (pid == 0)
        std::exit (0);

    int status = -1;
    if (pid < 0 || waitpid (pid, &status, 0) != pid || !WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}
} // namespace

TEST (WebViewChild, AForkedCopyThatCallsExitEndsWithoutTheProcessExitHandlers)
{
    // The copy would otherwise leave by the exit code it gives, after running the handlers of the process.
    EXPECT_EQ (exitOfAForkedCopy(), 1);
}

// Run by the next test in a process of its own.
TEST (WebViewChild, DISABLED_AForkedCopyExits)
{
    EXPECT_EQ (exitOfAForkedCopy(), 1);
}

TEST (WebViewChild, AForkedCopyThatExitsLeavesTheProgramsDisplayConnectionWhole)
{
    // The copy's exit handlers must not close the display connection the test program holds: it shares
    // the socket, and the program's own close at its exit would then fail, and end it with an error.
    const auto run = testing_support::runToolForOutput (
        {juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
         "--gtest_filter=WebViewChild.DISABLED_AForkedCopyExits", "--gtest_also_run_disabled_tests"},
        {.withErrors = true});
    ASSERT_TRUE (run.ended) << run.output;
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("[  PASSED  ] 1 test")) << run.output;
}
