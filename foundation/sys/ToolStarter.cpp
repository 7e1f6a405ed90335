/*
 * Starts outside programs with posix_spawnp and collects their exit status. spawnTool sets up the
 * child's descriptors and folder, and both ways of running a tool build on it. runToolForOutput
 * reads a pipe until the output ends, the tool exits or the deadline passes, then reaps the child;
 * startDetachedTool leaves the reaping to a detached thread. A child must be waited for
 * successfully just once, since its pid can be reused afterwards.
 */
#include "foundation/sys/ToolStarter.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sys
{

namespace
{
    /** The command's words, kept alive for the spawn, and the argv pointing into them. */
    struct Words
    {
        explicit Words (const juce::StringArray& command)
        {
            // All texts are stored before any pointer is taken: a growing vector moves its
            // strings, and a short string's characters can move with it.
            for (const auto& word : command)
                texts.push_back (word.toStdString());
            for (auto& text : texts)
                argv.push_back (text.data());
            // posix_spawnp finds the end of the arguments by this null.
            argv.push_back (nullptr);
        }

        std::vector<std::string> texts;
        std::vector<char*> argv;
    };

    // An exit with 3 gives 3; an end by SIGKILL gives -1.
    int statusOf (int status)
    {
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
} // namespace

pid_t spawnTool (const juce::StringArray& command, const ToolOptions& options, int outputDescriptor)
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

    // The copy on descriptor 1 does not inherit close-on-exec, so it survives the exec while the
    // pipe's own ends close.
    if (outputDescriptor >= 0)
        posix_spawn_file_actions_adddup2 (&actions, outputDescriptor, 1);
    else
        posix_spawn_file_actions_addopen (&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // File actions run in the order added, so this must follow the set-up of descriptor 1;
    // earlier, it would copy this process's output instead.
    if (options.withErrors)
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np (&actions, folder.c_str());

    pid_t pid = -1;

    // A failed spawn may leave pid unspecified, so it is set back to -1.
    if (posix_spawnp (&pid, words.argv[0], &actions, nullptr, words.argv.data(), environ) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
    return pid;
}

int reapTool (pid_t pid)
{
    int status = 0;

    // A signal can interrupt the wait, which is then repeated; any other failure, such as a child
    // already reaped, gives -1.
    while (::waitpid (pid, &status, 0) == -1)
        if (errno != EINTR)
            return -1;

    return statusOf (status);
}

ToolRun runToolForOutput (const juce::StringArray& command, const ToolOptions& options)
{
    ToolRun run;
    int pipe[2] = {-1, -1};

    // Close-on-exec, so that no tool started meanwhile by another thread holds the output open.
    if (::pipe2 (pipe, O_CLOEXEC) != 0)
        return run;

    // This process's write end is closed straight after the spawn, as read reports no end of
    // output while any write end is open.
    const auto pid = spawnTool (command, options, pipe[1]);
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
    bool reaped = false;
    int status = 0;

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
        // Waits at most 100 ms, so a silent tool's exit is noticed soon: with 250 ms left it waits
        // 100, with 40 left it waits 40.
        const auto polled = ::poll (&ready, 1, (int)std::min<long long> (left, 100));

        if (polled < 0 && errno != EINTR)
            break;

        if (polled > 0)
        {
            char buffer[8192];
            // A closed pipe also wakes poll; read then returns 0 and the loop ends.
            const auto got = ::read (pipe[0], buffer, sizeof (buffer));

            if (got > 0)
                text.append (buffer, (size_t)got);
            else if (got == 0 || errno != EINTR)
                break;
        }
        else if (polled == 0 && ::waitpid (pid, &status, WNOHANG) == pid)
        {
            // The tool exited while a process it started still holds the output open.
            reaped = true;
            break;
        }
    }

    ::close (pipe[0]);

    // timedOut and reaped are never both set, so the pid still belongs to the unreaped child.
    if (timedOut)
        ::kill (pid, SIGKILL);

    // If the loop already reaped the child, its saved status is used, as a second wait would fail.
    const auto exitCode = reaped ? statusOf (status) : reapTool (pid);
    run.ended = !timedOut;
    run.exitCode = timedOut ? -1 : exitCode;
    // Decoded only once complete, because a read can stop in the middle of a multi-byte character.
    run.output = juce::String::fromUTF8 (text.data(), (int)text.size());
    return run;
}

bool startDetachedTool (const juce::StringArray& command)
{
    const auto pid = spawnTool (command, {});

    if (pid == -1)
        return false;

    // The waiter uses nothing of JUCE: the process may end while it waits.
    try
    {
        std::thread ([pid] { reapTool (pid); }).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the tool still runs, and is left unreaped until the process ends.
    }

    return true;
}

} // namespace sys
