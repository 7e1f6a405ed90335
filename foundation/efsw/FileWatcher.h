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
    present and future, under their current paths (a renamed sub-folder reports under its new name).
    Folders on network file systems are refused, since the kernel hears only local changes there.

    When the kernel's event queue overflows, changes are lost: every watch's listener then gets one
    `Action::modified` with an empty name (and the watch's folder), and the loss is logged. A listener
    that cares about particular files looks at them again on it.

    The rule for owners: `removeWatch` waits for a delivery under way to the watch's listener. A listener
    that takes a lock of its owner must therefore never have that lock held around `removeWatch` (nor
    around the destruction of the watcher): take and clear the watch id under the lock, release the lock,
    then remove the watch. Whatever the listener compares before it locks (a file name, say) is read from
    a copy guarded apart, so that the owner changing it never waits for the listener. */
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
        that call to end (unless called from inside it), so nothing reaches the listener after the return:
        never call it holding a lock the listener takes (see the class note). An unknown id does nothing.
        Any thread. */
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
        bool isFolder = false;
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
    void deliverTo (WatchID watchId, std::string folder, const std::string& name, Action action,
                    const std::string& oldName);
    void deliverOverflow();
    void repath (const std::string& oldFolder, const std::string& newFolder);
    void forgetFolder (const std::string& folder);
    WatchID addKernelWatch (WatchID watchId, const std::string& folder);
    void addSubFolders (WatchID watchId, const std::string& folder);

    JUCE_LEAK_DETECTOR (FileWatcher)
};

} // namespace efsw
