#pragma once

// Tools (ffmpeg, sox, xmllint, servers ...) started by the tests. They are started with posix_spawn, not
// juce::ChildProcess, whose child allocates between fork and exec: in a process with threads that child can
// wait for ever on an allocator lock another thread held at the fork (ThreadSanitizer's does, now and then
// under load), and its parent then waits for ever on the child. Everything the child needs is made before
// the spawn, so it execs at once, allocating nothing. No shell is ever involved: the command is the program
// (looked up on the PATH) and its arguments, word for word (an empty word is an empty argument, where
// juce::ChildProcess left it out).

#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support
{

/** Where a tool reads and writes, and how long it may take; the defaults fit a tool that only answers. */
struct ToolOptions
{
    /** Its standard error joins the output (as a terminal would show both); else it goes to /dev/null. */
    bool withErrors = false;
    /** Its standard input; /dev/null when none. */
    juce::File input;
    /** The folder it runs in; this process's when none. */
    juce::File workingFolder;
    /** Where its standard output goes for a tool started to run on (StartedTool); /dev/null when none. */
    juce::File outputFile;
    /** How long runToolForOutput lets it run before it kills it: generous, so that a loaded machine or a
        sanitizer never cuts a sound run short, but a hung tool still ends the wait. */
    std::chrono::milliseconds deadline = std::chrono::minutes (5);
};

/** How a tool's run ended. */
struct ToolRun
{
    /** False when it could not be started (not installed). */
    bool started = false;
    /** False when it was killed at the deadline. */
    bool ended = false;
    /** Its exit status; -1 when it did not exit by itself. */
    int exitCode = -1;
    /** What it wrote on its standard output (and error, when asked), as UTF-8. */
    juce::String output;

    /** Whether it ran and exited with status 0. */
    bool succeeded() const { return ended && exitCode == 0; }
};

namespace run_tool_detail
{

    /** The command's words, kept alive for the spawn, and the argv pointing into them. */
    struct Words
    {
        explicit Words (const juce::StringArray& command)
        {
            for (const auto& word : command)
                texts.push_back (word.toStdString());
            for (auto& text : texts)
                argv.push_back (text.data());
            argv.push_back (nullptr);
        }

        std::vector<std::string> texts;
        std::vector<char*> argv;
    };

    /** Spawns the command with its output on the descriptor (or the options' file, or /dev/null when -1); the
        child's id, -1 when it could not be started. */
    inline pid_t spawn (const juce::StringArray& command, const ToolOptions& options, int outputDescriptor)
    {
        if (command.isEmpty())
            return -1;
        Words words (command);
        const auto input = options.input == juce::File() ? std::string ("/dev/null")
                                                         : options.input.getFullPathName().toStdString();
        const auto output = options.outputFile == juce::File()
                                ? std::string ("/dev/null")
                                : options.outputFile.getFullPathName().toStdString();
        const auto folder = options.workingFolder.getFullPathName().toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 0, input.c_str(), O_RDONLY, 0);
        if (outputDescriptor >= 0)
            posix_spawn_file_actions_adddup2 (&actions, outputDescriptor, 1);
        else
            posix_spawn_file_actions_addopen (&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                              0644);
        if (options.withErrors)
            posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        else
            posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np (&actions, folder.c_str());
        pid_t pid = -1;
        if (posix_spawnp (&pid, words.argv[0], &actions, nullptr, words.argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
        return pid;
    }

    /** Waits for the child and answers its exit status, -1 when a signal ended it. */
    inline int reap (pid_t pid)
    {
        int status = 0;
        while (waitpid (pid, &status, 0) == -1)
            if (errno != EINTR)
                return -1;
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

} // namespace run_tool_detail

/** Runs the tool to its end, keeping what it writes on its standard output, and its exit status. At the
    deadline the tool is killed and the run answers ended false. A tool that exits is waited for even when
    something it started keeps the output open. Any thread. */
inline ToolRun runToolForOutput (const juce::StringArray& command, const ToolOptions& options = {})
{
    ToolRun run;
    int pipe[2] = {-1, -1};
    // Close-on-exec, so that no tool started meanwhile by another thread holds the output open.
    if (pipe2 (pipe, O_CLOEXEC) != 0)
        return run;
    const auto pid = run_tool_detail::spawn (command, options, pipe[1]);
    ::close (pipe[1]);
    if (pid == -1)
    {
        ::close (pipe[0]);
        return run;
    }
    run.started = true;

    const auto deadline = std::chrono::steady_clock::now() + options.deadline;
    std::string text;
    bool timedOut = false;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
        {
            timedOut = true;
            break;
        }
        pollfd ready{pipe[0], POLLIN, 0};
        const auto polled = ::poll (&ready, 1, (int)std::min<long long> (left, 100));
        if (polled < 0 && errno != EINTR)
            break;
        if (polled > 0)
        {
            char buffer[8192];
            const auto got = ::read (pipe[0], buffer, sizeof (buffer));
            if (got > 0)
                text.append (buffer, (size_t)got);
            else if (got == 0 || errno != EINTR)
                break;
        }
        else if (polled == 0)
        {
            // The tool may have exited while a process it started still holds the output open.
            int status = 0;
            const auto done = waitpid (pid, &status, WNOHANG);
            if (done == pid)
            {
                ::close (pipe[0]);
                run.ended = true;
                run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
                run.output = juce::String::fromUTF8 (text.data(), (int)text.size());
                return run;
            }
        }
    }
    ::close (pipe[0]);
    if (timedOut)
        ::kill (pid, SIGKILL);
    const auto status = run_tool_detail::reap (pid);
    run.ended = !timedOut;
    run.exitCode = timedOut ? -1 : status;
    run.output = juce::String::fromUTF8 (text.data(), (int)text.size());
    return run;
}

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

/** Runs ffmpeg quietly ("-nostdin -v error -y" before the arguments); true when it ended with status 0.
    Any thread. */
inline bool runFfmpeg (const juce::StringArray& arguments)
{
    juce::StringArray command{"ffmpeg", "-nostdin", "-v", "error", "-y"};
    command.addArray (arguments);
    return runTool (command);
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
        pid = run_tool_detail::spawn (command, options, -1);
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
            run_tool_detail::reap (pid);
            pid = -1;
        }
    }

private:
    pid_t pid = -1;
    int exitCode = -1;
};

} // namespace testing_support
