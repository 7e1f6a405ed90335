#pragma once

#include <juce_core/juce_core.h>

#include <sys/statvfs.h>

namespace machine
{

/** The folder under which the machine queries read /etc, /proc and /sys: "/" on a running system, a
    fixture folder in tests. Any thread. */
juce::File getSystemRoot();

/** Moves the machine queries to another root folder. Before any query runs, on the main thread. */
void setSystemRoot (const juce::File& root);

/** A system path such as "/proc/meminfo" under the current root. Any thread. */
juce::File systemFile (const juce::String& absolutePath);

/** Reads a mounted file system's statistics, as `statvfs` does; true on success. */
using FileSystemStatistics = bool (*) (const char* path, struct statvfs& statistics);

/** Replaces the statistics query (tests keep the free space still with it); null restores `statvfs`.
    Before any query runs, on the main thread. */
void setFileSystemStatistics (FileSystemStatistics query);

/** The statistics of the file system mounted at a system path, read under the current root. Any
    thread. */
bool readFileSystemStatistics (const juce::String& absolutePath, struct statvfs& statistics);

} // namespace machine
