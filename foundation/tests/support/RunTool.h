#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support
{

/** Runs a command-line tool (looked up on the PATH) with its input and output on /dev/null and waits for it
    to end; true when it ended with status 0. Started with posix_spawn, not juce::ChildProcess, whose child
    allocates between fork and exec: in a process with threads that child can wait for ever on an allocator
    lock another thread held at the fork (ThreadSanitizer's does, now and then under load), and its parent
    then waits for ever on the child. A tool that never ends is left to the test's time-out. Any thread. */
inline bool runTool (const juce::StringArray& command)
{
    if (command.isEmpty())
        return false;
    // Everything the child needs is made before the spawn: it execs at once, allocating nothing.
    std::vector<std::string> words;
    for (const auto& word : command)
        words.push_back (word.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto spawned = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    while (waitpid (pid, &status, 0) == -1)
        if (errno != EINTR)
            return false;
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

} // namespace testing_support
