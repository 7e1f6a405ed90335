#pragma once

#include "foundation/efsw/FileWatcher.h"

#include <juce_core/juce_core.h>

namespace sys
{

/** The one file watcher of the process, which every part that watches files on disk shares. Created on
    first use, started at program start and deleted at shut-down; a use after deletion creates a new,
    unstarted watcher. */
class FileWatchService
{
public:
    FileWatchService() = delete;

    /** The watcher, created on first use; null when called while it is being constructed. Any thread. */
    static efsw::FileWatcher* getInstance();

    /** Starts the watcher's thread. Any thread. */
    static void start();

    /** Watches one folder, without its sub-folders, for the listener; a negative id means no watch.
        Any thread. */
    static efsw::WatchID addWatch (const juce::String& folder, efsw::FileWatchListener* listener);

    /** Ends a watch; nothing reaches its listener after the return. Any thread. */
    static void removeWatch (efsw::WatchID watchId);

    /** Deletes the watcher, if any, with all its watches. Any thread but the watcher's. */
    static void deleteInstance();
};

} // namespace sys
