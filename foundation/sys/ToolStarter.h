#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

#include <sys/types.h>

namespace sys
{

/** Starting the outside tools the program uses (an opener, udisks, ffmpeg ...). A tool is started with
    posix_spawnp, never a shell: the command is the program (looked up on the PATH) and its arguments, word
    for word (an empty word is an empty argument). Everything the child needs is made before the spawn, so
    the child execs at once and allocates nothing; juce::ChildProcess's child allocates between fork and
    exec, which in a process with threads can hang on an allocator lock another thread held at the fork.
    Every tool started here is reaped: none is left behind as a zombie. */

/** Where a tool reads and writes, and how long it may take; the defaults fit a tool that only answers. */
struct ToolOptions
{
    /** Its standard error joins the output (as a terminal would show both); else it goes to /dev/null. */
    bool withErrors = false;
    /** Its standard input; /dev/null when none. */
    juce::File input;
    /** The folder it runs in; this process's when none. */
    juce::File workingFolder;
    /** Where its standard output goes when it is not read back (spawnTool without a descriptor);
        /dev/null when none. */
    juce::File outputFile;
    /** How long runToolForOutput lets it run before it kills it. */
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

/** Spawns the command with its standard output on the descriptor (or, for -1, on the options' file or
    /dev/null); the child's id, -1 when it could not be started. The caller reaps the child (reapTool).
    Any thread. */
pid_t spawnTool (const juce::StringArray& command, const ToolOptions& options, int outputDescriptor = -1);

/** Waits for the child to end and reaps it; its exit status, -1 when a signal ended it. Any thread. */
int reapTool (pid_t pid);

/** Runs the tool to its end, keeping what it writes on its standard output, and its exit status. At the
    options' deadline the tool is killed and reaped, and the run answers ended false: the tool never
    outlives the call. A tool that exits is waited for even when something it started keeps the output
    open. Blocks the caller until the tool ends or the deadline. Any thread. */
ToolRun runToolForOutput (const juce::StringArray& command, const ToolOptions& options = {});

/** Starts a tool and leaves it to run (an opener handing a file or link to the desktop): not waited for,
    never killed, reaped by a thread of its own when it ends. False when it could not be started. Any
    thread. */
bool startDetachedTool (const juce::StringArray& command);

} // namespace sys
