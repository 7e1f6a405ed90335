#pragma once

// Tools (ffmpeg, sox, xmllint, servers ...) started by the tests, the way the program starts its own
// (foundation/sys/ToolStarter.h): posix_spawnp, no shell, the command word for word, every child reaped.
// Never juce::ChildProcess, whose child allocates between fork and exec and can hang there under a
// sanitizer.

#include "foundation/sys/ToolStarter.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace testing_support
{

/** The program's own tool runs (foundation/sys/ToolStarter.h): the defaults fit a tool that only answers,
    and the deadline of five minutes is generous, so that a loaded machine or a sanitizer never cuts a sound
    run short, but a hung tool still ends the wait. */
using sys::runToolForOutput;
using sys::ToolOptions;
using sys::ToolRun;

/** What the tool wrote on its standard output when it ran to its end with status 0; empty otherwise (so a
    caller reading a value, ffprobe's or soxi's, sees no value). Any thread. */
inline juce::String toolOutput (const juce::StringArray& command, const ToolOptions& options = {})
{
    auto run = runToolForOutput (command, options);
    return run.succeeded() ? run.output : juce::String();
}

/** Runs the tool to its end with its output on /dev/null (ToolOptions say otherwise only for its input and
    folder); true when it ended with status 0 before the deadline. Any thread. */
inline bool runTool (const juce::StringArray& command, const ToolOptions& options = {})
{
    return runToolForOutput (command, options).succeeded();
}

/** Runs ffmpeg quietly ("-nostdin -v error -y" before the arguments); true when it ended with status 0
    before the options' deadline. Any thread. */
inline bool runFfmpeg (const juce::StringArray& arguments, const ToolOptions& options = {})
{
    juce::StringArray command{"ffmpeg", "-nostdin", "-v", "error", "-y"};
    command.addArray (arguments);
    return runTool (command, options);
}

/** Stand-ins for the tools the code under test starts: shell scripts in a folder put first on the PATH for
    the object's life. Main thread, while no other thread reads the environment. */
class StandInTools
{
public:
    StandInTools() : previousPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        setenv ("PATH", (folder.getFolder().getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }
    ~StandInTools() { setenv ("PATH", previousPath.toRawUTF8(), 1); }
    StandInTools (const StandInTools&) = delete;
    StandInTools& operator= (const StandInTools&) = delete;

    /** Puts a tool of that name on the PATH, running the shell script. */
    void add (const juce::String& name, const juce::String& script) const
    {
        const auto tool = file (name);
        tool.replaceWithText ("#!/bin/sh\n" + script + "\n", false, false, "\n");
        tool.setExecutePermission (true);
    }

    /** A file in the tools' folder, for what the stand-ins record. */
    juce::File file (const juce::String& name) const { return folder.file (name); }

private:
    TempDirectory folder;
    juce::String previousPath;
};

/** The process id a stand-in wrote on the file's first line ("echo $$ > file"), once the whole line is
    there; -1 before. Any thread. */
inline pid_t recordedPid (const juce::File& file)
{
    const auto text = file.loadFileAsString();
    return text.endsWithChar ('\n') ? (pid_t)text.getIntValue() : -1;
}

/** Whether no process has the id any more: it ended and was reaped (a zombie keeps its id until its parent
    reaps it). Any thread. */
inline bool processIsGone (pid_t pid)
{
    return ::kill (pid, 0) != 0 && errno == ESRCH;
}

/** Whether a tool that the call starts without waiting for it (an opener) is reaped once it ends: a stand-in
    of that name, which records its process id and ends at once, is on the PATH during the call. False when
    the call fails, the stand-in never ran, or it is left as a zombie past the (scaled) deadline. Main
    thread, while no other thread reads the environment. */
inline bool startedToolIsReaped (const juce::String& name, const std::function<bool()>& start)
{
    const StandInTools tools;
    const auto record = tools.file ("pid");
    tools.add (name, "echo $$ > '" + record.getFullPathName() + "'");

    if (!start())
        return false;

    pid_t pid = -1;
    return waitUntilWithoutMessageLoop ([&] { return (pid = recordedPid (record)) > 0; }) &&
           waitUntilWithoutMessageLoop ([&] { return processIsGone (pid); });
}

/** A tool started to run beside the test (a server, a publisher, a dump), its output on the options' file
    or /dev/null; ended with the object: asked with SIGTERM, killed when it has not gone after a few
    seconds. The owner's thread only. */
class StartedTool
{
public:
    StartedTool() = default;
    explicit StartedTool (const juce::StringArray& command, const ToolOptions& options = {})
    {
        start (command, options);
    }
    ~StartedTool() { stop(); }

    StartedTool (const StartedTool&) = delete;
    StartedTool& operator= (const StartedTool&) = delete;

    /** Starts the tool (ending one started before); false when it could not be started. */
    bool start (const juce::StringArray& command, const ToolOptions& options = {})
    {
        stop();
        pid = sys::spawnTool (command, options);
        return pid != -1;
    }

    /** Whether it was started and has not ended yet. */
    bool isRunning()
    {
        if (pid == -1)
            return false;
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) != pid)
            return true;
        exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        pid = -1;
        return false;
    }

    /** Waits for it to end by itself; true when it did within the time. */
    bool waitForExit (std::chrono::milliseconds timeout)
    {
        return waitUntilWithoutMessageLoop ([this] { return !isRunning(); }, timeout);
    }

    /** Its exit status once it ended by itself; -1 before, or when a signal ended it. */
    int getExitCode() const { return exitCode; }

    /** Ends it: SIGTERM, then SIGKILL when it is still there after five seconds; waits for it. */
    void stop()
    {
        if (!isRunning())
            return;
        ::kill (pid, SIGTERM);
        if (!waitForExit (std::chrono::seconds (5)))
        {
            ::kill (pid, SIGKILL);
            sys::reapTool (pid);
            pid = -1;
        }
    }

private:
    pid_t pid = -1;
    int exitCode = -1;
};

/** How the runs of one of the test program's own tests ended. */
struct OwnTestRuns
{
    int passed = 0;
    /** Killed after their limit: programs that never ended. */
    int hung = 0;
};

/** Runs one test of this test program in programs of its own (by its full name, disabled or not), so many
    times, so many at once, each group given the (scaled) limit to end; the programs still running then are
    killed and counted as hung, and no group starts after one that hung: for a fault that shows only as a
    program that never ends. Each program has this one's environment. Main thread. */
inline OwnTestRuns runOwnTestInPrograms (const juce::String& testName, int runs, int atOnce,
                                         std::chrono::milliseconds limit)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const juce::StringArray command{self, "--gtest_filter=" + testName, "--gtest_also_run_disabled_tests"};
    OwnTestRuns result;
    for (int started = 0; started < runs && result.hung == 0; started += atOnce)
    {
        std::vector<std::unique_ptr<StartedTool>> group;
        for (int i = 0; i < atOnce && started + i < runs; ++i)
            group.push_back (std::make_unique<StartedTool> (command));
        waitUntilWithoutMessageLoop (
            [&]
            {
                return std::none_of (group.begin(), group.end(),
                                     [] (const auto& program) { return program->isRunning(); });
            },
            limit);
        for (auto& program : group)
        {
            if (program->isRunning())
                ++result.hung;
            else if (program->getExitCode() == 0)
                ++result.passed;
        }
    }
    return result;
}

} // namespace testing_support
