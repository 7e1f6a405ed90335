/*
 * Runs small shell commands through the test helpers and checks what they report: whether the tool
 * started, whether it ended by itself, its exit code and its output. The first test covers the
 * calls that run a tool to its end, the second a StartedTool that lives on until it exits or is
 * stopped.
 */
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

TEST (RunTool, ARunKeepsTheToolsOutputAndItsExitStatus)
{
    testing_support::TempDirectory folder;
    folder.file ("input.txt").replaceWithText ("from the file");
    // pwd -P prints the path with symbolic links resolved, so the expected folder is resolved as
    // well.
    const auto realFolder = folder.getFolder().getLinkedTarget().getFullPathName();

    struct Case
    {
        const char* name;
        juce::StringArray command;
        testing_support::ToolOptions options;
        bool started, ended;
        int exitCode;
        juce::String output;
    };
    // A tool that was killed or never started reports -1 as its exit code. cat without an input
    // file must see an immediate end of input, or it would wait until the deadline. In the case
    // with sleep 30, the background process inherits the output, so a run that read until the
    // output closed would wait for it long after sh had gone.
    const Case cases[] = {
        {"status and output", {"sh", "-c", "printf 'a\\nb'; exit 3"}, {}, true, true, 3, "a\nb"},
        {"errors dropped", {"sh", "-c", "echo out; echo err >&2"}, {}, true, true, 0, "out\n"},
        {"errors kept",
         {"sh", "-c", "echo out; echo err >&2"},
         {.withErrors = true},
         true,
         true,
         0,
         "out\nerr\n"},
        {"no input", {"cat"}, {}, true, true, 0, ""},
        {"input from a file", {"cat"}, {.input = folder.file ("input.txt")}, true, true, 0, "from the file"},
        {"in its folder",
         {"pwd", "-P"},
         {.workingFolder = folder.getFolder()},
         true,
         true,
         0,
         realFolder + "\n"},
        {"killed at the deadline",
         {"sleep", "600"},
         {.deadline = std::chrono::milliseconds (100)},
         true,
         false,
         -1,
         ""},
        {"ends while what it started holds the output",
         {"sh", "-c", "sleep 30 & echo gone"},
         {},
         true,
         true,
         0,
         "gone\n"},
        {"not installed", {"selkirt-no-such-tool"}, {}, false, false, -1, ""},
        {"no command", {}, {}, false, false, -1, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto run = testing_support::runToolForOutput (c.command, c.options);
        EXPECT_EQ (run.started, c.started);
        EXPECT_EQ (run.ended, c.ended);
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_EQ (run.output, c.output);
        // This runs the command a second time. Success needs both a natural end and status 0, so
        // the case with exit 3 gives false although it ended.
        EXPECT_EQ (testing_support::runTool (c.command, c.options), c.ended && c.exitCode == 0);
    }
}

TEST (RunTool, AStartedToolRunsUntilItEndsOrIsStopped)
{
    testing_support::TempDirectory folder;
    const auto dump = folder.file ("dump.txt");

    testing_support::StartedTool writer ({"sh", "-c", "echo written; exit 4"}, {.outputFile = dump});
    // The file is read only after the exit, when everything has been written.
    ASSERT_TRUE (writer.waitForExit (std::chrono::seconds (60)));
    EXPECT_EQ (writer.getExitCode(), 4);
    EXPECT_EQ (dump.loadFileAsString(), "written\n");

    testing_support::StartedTool sleeper;
    ASSERT_TRUE (sleeper.start ({"sleep", "600"}));
    EXPECT_TRUE (sleeper.isRunning());
    sleeper.stop();
    // Checked right after stop, so stop may not return while the tool still counts as running.
    EXPECT_FALSE (sleeper.isRunning());

    EXPECT_FALSE (testing_support::StartedTool().start ({"selkirt-no-such-tool"}));
}
