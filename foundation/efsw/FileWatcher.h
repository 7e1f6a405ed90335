#pragma once

#include "foundation/efsw/FileWatchListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace efsw
{

/** Watches folders through the kernel's inotify interface and reports their changes on one thread of its
    own. A watch reports the files directly in its folder; a recursive one also those of its sub-folders,
    present and future. Folders on network file systems are refused, since the kernel hears only local
    changes there. */
class FileWatcher
{
public:
    /** Opens the kernel's notification queue; no thread runs until `watch`. Any thread. */
    FileWatcher();

    /** Stops the thread and drops every watch. Never from inside a listener call. */
    ~FileWatcher();

    FileWatcher (const FileWatcher&) = delete;
    FileWatcher& operator= (const FileWatcher&) = delete;

    /** Starts reporting changes, on one thread; later calls do nothing. Any thread. */
    void watch();

    /** Watches a folder for the listener; gives the watch's id, or a negative `Error` for a missing path
        or a file, an unreadable folder, a remote file system or a full watch limit. Any thread. */
    WatchID addWatch (const std::string& folder, FileWatchListener* listener, bool recursive);

    /** Ends a watch. When the watcher thread is telling this watch's listener about a change, waits for
        that call to end (unless called from inside it), so nothing reaches the listener after the return.
        An unknown id does nothing. Any thread. */
    void removeWatch (WatchID watchId);

private:
    struct Watch
    {
        std::string folder;
        FileWatchListener* listener = nullptr;
        bool recursive = false;
    };

    struct KernelWatch
    {
        WatchID watchId = 0;
        std::string folder;
    };

    struct PendingMove
    {
        int descriptor = -1;
        uint32_t cookie = 0;
        std::string name;
    };

    int inotifyFd = -1;
    int wakeFd = -1;
    std::thread thread;
    std::thread::id threadId;
    std::atomic<bool> started{false};
    std::atomic<bool> shouldExit{false};

    std::mutex tableMutex;
    std::condition_variable deliveryEnded;
    std::map<WatchID, Watch> watches;
    std::map<int, KernelWatch> kernelWatches;
    WatchID nextId = 1;
    WatchID deliveringWatch = 0;

    void run();
    void readEvents (PendingMove& pending);
    void handleEvent (int descriptor, uint32_t mask, uint32_t cookie, const std::string& name,
                      PendingMove& pending);
    void flushPendingMove (PendingMove& pending);
    void deliver (int descriptor, const std::string& name, Action action, const std::string& oldName);
    WatchID addKernelWatch (WatchID watchId, const std::string& folder);
    void addSubFolders (WatchID watchId, const std::string& folder);

    JUCE_LEAK_DETECTOR (FileWatcher)
};

} // namespace efsw
