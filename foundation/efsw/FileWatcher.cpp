/*
 * Turns the kernel's inotify events into listener calls. Two tables under tableMutex carry the
 * state: watches holds what callers asked for, and kernelWatches maps an inotify descriptor to its
 * watch and its folder's current path. One thread goes through run, readEvents and handleEvent,
 * which keep the tables in step with created, renamed and deleted folders, and reports through
 * deliver and deliverTo. The mutex is released before a listener is called; deliveringWatch lets
 * removeWatch wait for that call. The first half of a rename is held in a PendingMove until
 * another event or a timeout settles it.
 */
#include "foundation/efsw/FileWatcher.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace efsw
{
namespace
{
    // IN_ONLYDIR makes adding a watch fail with ENOTDIR if the path is no folder. IN_EXCL_UNLINK
    // ends events for files already unlinked but still open.
    constexpr uint32_t kWatchMask =
        IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_EXCL_UNLINK;

    // How long the first half of a move waits for its second half before it counts as a deletion.
    constexpr int kMovePairingMs = 20;

    bool isRemoteFileSystem (const std::string& folder)
    {
        struct statfs info
        {
        };

        if (::statfs (folder.c_str(), &info) != 0)
            return false;

        // f_type can be signed; as 32 unsigned bits, values with the top bit set, such as the CIFS
        // one, still match their case.
        switch (static_cast<uint32_t> (info.f_type))
        {
        case 0x6969u:     // NFS
        case 0x517Bu:     // SMB
        case 0xFF534D42u: // CIFS
        case 0xFE534D42u: // SMB2
            return true;
        default:
            return false;
        }
    }

    WatchID errorOfFolder (const std::string& folder)
    {
        struct stat info
        {
        };

        if (::stat (folder.c_str(), &info) != 0 || !S_ISDIR (info.st_mode))
            return fileNotFound;

        if (::access (folder.c_str(), R_OK | X_OK) != 0)
            return fileNotReadable;

        if (isRemoteFileSystem (folder))
            return fileRemote;

        return 0;
    }

    // Whether the path is the folder or lies below it.
    bool isInside (const std::string& path, const std::string& folder)
    {
        // The slash keeps siblings apart: "/w/ab" starts with "/w/a" but has 'b' where the slash
        // must be, so it is not inside.
        return path == folder || (path.size() > folder.size() &&
                                  path.compare (0, folder.size(), folder) == 0 && path[folder.size()] == '/');
    }

    WatchID errorOfErrno (int error)
    {
        switch (error)
        {
        case ENOENT:
        case ENOTDIR:
            return fileNotFound;
        case EACCES:
            return fileNotReadable;
        case ENOSPC:
            return watchLimitReached;
        default:
            return watcherFailed;
        }
    }
} // namespace

// A descriptor that fails to open stays negative, which watch and addWatch check first.
// Non-blocking mode lets readEvents drain the queue and return.
FileWatcher::FileWatcher()
    : inotifyFd (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)),
      wakeFd (::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

FileWatcher::~FileWatcher()
{
    // Set before the write, so that the thread woken through wakeFd sees it.
    shouldExit = true;

    if (wakeFd >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));
    }

    // The thread polls both descriptors until it ends, so they are closed only afterwards.
    if (thread.joinable())
        thread.join();

    if (inotifyFd >= 0)
        ::close (inotifyFd);

    if (wakeFd >= 0)
        ::close (wakeFd);
}

void FileWatcher::watch()
{
    if (inotifyFd < 0 || wakeFd < 0 || started.exchange (true))
        return;

    thread = std::thread ([this] { run(); });
}

WatchID FileWatcher::addWatch (const std::string& folder, FileWatchListener* listener, bool recursive)
{
    if (inotifyFd < 0 || listener == nullptr)
        return watcherFailed;

    if (const auto error = errorOfFolder (folder); error < 0)
        return error;

    // The lock covers the kernel call and the table entries together: an event that arrives at
    // once waits in deliver until its descriptor can be found.
    const std::scoped_lock sl (tableMutex);
    const auto watchId = nextId;
    const auto descriptor = ::inotify_add_watch (inotifyFd, folder.c_str(), kWatchMask);

    if (descriptor < 0)
        return errorOfErrno (errno);

    // The kernel hands out one descriptor per folder: a folder watched already stays with its first watch.
    if (kernelWatches.count (descriptor) > 0)
        return fileRepeated;

    ++nextId;
    watches[watchId] = Watch{folder, listener, recursive};
    kernelWatches[descriptor] = KernelWatch{watchId, folder};

    if (recursive)
        addSubFolders (watchId, folder);

    return watchId;
}

// The caller holds tableMutex. It descends only where a new kernel watch was made, so a folder
// that is refused or already watched is skipped with everything below it. Skipping links keeps
// link cycles out.
void FileWatcher::addSubFolders (WatchID watchId, const std::string& folder)
{
    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File (folder), false, "*", juce::File::findDirectories))
    {
        const auto subFolder = entry.getFile().getFullPathName().toStdString();

        if (!entry.getFile().isSymbolicLink() && addKernelWatch (watchId, subFolder) >= 0)
            addSubFolders (watchId, subFolder);
    }
}

WatchID FileWatcher::addKernelWatch (WatchID watchId, const std::string& folder)
{
    const auto descriptor = ::inotify_add_watch (inotifyFd, folder.c_str(), kWatchMask);

    if (descriptor < 0)
        return errorOfErrno (errno);

    if (kernelWatches.count (descriptor) > 0)
        return fileRepeated;

    kernelWatches[descriptor] = KernelWatch{watchId, folder};
    return descriptor;
}

void FileWatcher::removeWatch (WatchID watchId)
{
    // The wait below must release the mutex, because the watcher thread needs it to clear
    // deliveringWatch. Inside a listener call that wait is skipped: the thread would be waiting
    // for itself.
    std::unique_lock lock (tableMutex);

    if (watches.erase (watchId) == 0)
        return;

    for (auto it = kernelWatches.begin(); it != kernelWatches.end();)
    {
        if (it->second.watchId == watchId)
        {
            ::inotify_rm_watch (inotifyFd, it->first);
            it = kernelWatches.erase (it);
        }
        else
        {
            ++it;
        }
    }

    // The listener may be about to be deleted: let a call to it that is under way end first.
    if (std::this_thread::get_id() != threadId)
        deliveryEnded.wait (lock, [this, watchId] { return deliveringWatch != watchId; });
}

void FileWatcher::run()
{
    {
        const std::scoped_lock sl (tableMutex);
        threadId = std::this_thread::get_id();
    }

    PendingMove pending;

    while (!shouldExit)
    {
        std::array<pollfd, 2> fds{{{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
        // With half a move pending, poll returns 0 after 20 ms and the move is settled as a
        // deletion; otherwise it waits without limit.
        const auto ready = ::poll (fds.data(), fds.size(), pending.descriptor >= 0 ? kMovePairingMs : -1);

        if (shouldExit)
            break;

        if (ready == 0)
            flushPendingMove (pending);
        else if (ready > 0 && (fds[0].revents & POLLIN) != 0)
            readEvents (pending);
        else if (ready < 0 && errno != EINTR)
            break;
    }
}

void FileWatcher::readEvents (PendingMove& pending)
{
    alignas (inotify_event) std::array<char, 64 * 1024> buffer;

    for (;;)
    {
        const auto length = ::read (inotifyFd, buffer.data(), buffer.size());

        if (length <= 0)
            return;

        for (ssize_t offset = 0; offset < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (buffer.data() + offset);
            // The name is padded with null bytes up to len: the string stops at the first null,
            // while the offset moves on by the full len. For "a.txt" padded to 16 bytes, the next
            // event starts 32 bytes further on.
            const std::string name = event->len > 0 ? std::string (event->name) : std::string();
            handleEvent (event->wd, event->mask, event->cookie, name, pending);
            offset += static_cast<ssize_t> (sizeof (inotify_event) + event->len);
        }
    }
}

void FileWatcher::handleEvent (int descriptor, uint32_t mask, uint32_t cookie, const std::string& name,
                               PendingMove& pending)
{
    // The kernel queues the two halves of a rename one after the other: anything else in between means
    // the file left the watched folders.
    if (pending.descriptor >= 0)
    {
        // A move between two watched folders shares the cookie but not the descriptor, so it falls
        // through and is reported as a removal followed by an add.
        if ((mask & IN_MOVED_TO) != 0 && cookie == pending.cookie && descriptor == pending.descriptor)
        {
            const auto oldName = std::move (pending.name);
            const bool folderMoved = pending.isFolder;
            pending = PendingMove{};

            if (folderMoved)
            {
                // The lock must end with this block, because deliver takes the same non-recursive
                // mutex.
                const std::scoped_lock sl (tableMutex);
                if (const auto found = kernelWatches.find (descriptor); found != kernelWatches.end())
                    repath (found->second.folder + "/" + oldName, found->second.folder + "/" + name);
            }

            deliver (descriptor, name, Action::moved, oldName);
            return;
        }

        flushPendingMove (pending);
    }

    if ((mask & IN_Q_OVERFLOW) != 0)
    {
        deliverOverflow();
        return;
    }

    // Comes when a watched folder is deleted or unmounted, or after inotify_rm_watch. Only the
    // kernel entry goes; the entry in watches stays until removeWatch.
    if ((mask & IN_IGNORED) != 0)
    {
        const std::scoped_lock sl (tableMutex);
        kernelWatches.erase (descriptor);
        return;
    }

    if ((mask & IN_ISDIR) != 0 && (mask & (IN_CREATE | IN_MOVED_TO)) != 0)
    {
        const std::scoped_lock sl (tableMutex);
        const auto found = kernelWatches.find (descriptor);

        if (found != kernelWatches.end())
        {
            const auto watchId = found->second.watchId;
            const auto subFolder = found->second.folder + "/" + name;
            const auto owner = watches.find (watchId);

            if (owner != watches.end() && owner->second.recursive)
            {
                // A folder moved in from elsewhere in the watch may still have its kernel watch, under
                // its old path.
                const auto added = ::inotify_add_watch (inotifyFd, subFolder.c_str(), kWatchMask);
                // A failed add gives -1, a key the table never holds, so neither branch runs and
                // the folder is merely reported.
                const auto known = kernelWatches.find (added);

                if (known != kernelWatches.end())
                {
                    if (known->second.folder != subFolder)
                        repath (known->second.folder, subFolder);
                }
                else if (added >= 0)
                {
                    kernelWatches[added] = KernelWatch{watchId, subFolder};
                    // Sub-folders made before the new watch took hold raised no event in it, so
                    // the disk is searched for them.
                    addSubFolders (watchId, subFolder);
                }
            }
        }
    }

    if ((mask & IN_MOVED_FROM) != 0)
        pending = PendingMove{descriptor, cookie, name, (mask & IN_ISDIR) != 0};
    else if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0)
        deliver (descriptor, name, Action::add, {});
    else if ((mask & IN_DELETE) != 0)
        deliver (descriptor, name, Action::remove, {});
    else if ((mask & IN_MODIFY) != 0)
        deliver (descriptor, name, Action::modified, {});
}

void FileWatcher::flushPendingMove (PendingMove& pending)
{
    if (pending.descriptor < 0)
        return;

    const auto moved = std::move (pending);
    // Moving a PendingMove leaves its integers as they were, so this reset is what marks it empty.
    pending = PendingMove{};

    // A folder that left the watch keeps its kernel watches, which would go on reporting under its old
    // path: they end here (the folder is watched afresh if it turns up again inside).
    if (moved.isFolder)
    {
        const std::scoped_lock sl (tableMutex);
        if (const auto found = kernelWatches.find (moved.descriptor); found != kernelWatches.end())
            forgetFolder (found->second.folder + "/" + moved.name);
    }

    deliver (moved.descriptor, moved.name, Action::remove, {});
}

// Runs with tableMutex held. From "/w/a" to "/w/b", the path "/w/a/x" becomes "/w/b" plus "/x".
// The descriptors stay valid, because inotify follows the folder and not its name.
void FileWatcher::repath (const std::string& oldFolder, const std::string& newFolder)
{
    for (auto& [descriptor, kernelWatch] : kernelWatches)
        if (isInside (kernelWatch.folder, oldFolder))
            kernelWatch.folder = newFolder + kernelWatch.folder.substr (oldFolder.size());
}

// Runs with tableMutex held. Events still queued for the erased descriptors are dropped later,
// when deliver finds no entry.
void FileWatcher::forgetFolder (const std::string& folder)
{
    for (auto it = kernelWatches.begin(); it != kernelWatches.end();)
    {
        const auto owner = watches.find (it->second.watchId);

        // The folder a watch was asked for stays: only sub-folder watches of recursive watches go.
        if (isInside (it->second.folder, folder) && owner != watches.end() &&
            owner->second.folder != it->second.folder)
        {
            ::inotify_rm_watch (inotifyFd, it->first);
            it = kernelWatches.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

void FileWatcher::deliverOverflow()
{
    juce::Logger::writeToLog ("File watcher: the kernel's event queue overflowed; changes in the watched "
                              "folders were lost, their listeners are told to look again");
    // The ids are copied because deliverTo takes the mutex itself; a watch removed in the meantime
    // is skipped there.
    std::vector<WatchID> ids;
    {
        const std::scoped_lock sl (tableMutex);
        for (const auto& [watchId, watch] : watches)
            ids.push_back (watchId);
    }

    for (const auto watchId : ids)
        deliverTo (watchId, {}, {}, Action::modified, {});
}

void FileWatcher::deliver (int descriptor, const std::string& name, Action action, const std::string& oldName)
{
    WatchID watchId = 0;
    std::string folder;
    {
        // Both values are copied under the lock, since the entry may be renamed or erased once it
        // is released.
        const std::scoped_lock sl (tableMutex);
        const auto kernelWatch = kernelWatches.find (descriptor);

        if (kernelWatch == kernelWatches.end())
            return;

        watchId = kernelWatch->second.watchId;
        folder = kernelWatch->second.folder;
    }

    deliverTo (watchId, std::move (folder), name, action, oldName);
}

void FileWatcher::deliverTo (WatchID watchId, std::string folder, const std::string& name, Action action,
                             const std::string& oldName)
{
    FileWatchListener* listener = nullptr;

    {
        // Finding the listener and setting deliveringWatch under one lock leaves removeWatch two
        // cases: it erases the watch first and nothing is delivered, or it sees the mark and
        // waits.
        const std::scoped_lock sl (tableMutex);
        const auto watch = watches.find (watchId);

        if (watch == watches.end())
            return;

        if (folder.empty())
            folder = watch->second.folder;

        listener = watch->second.listener;
        deliveringWatch = watchId;
    }

    // Called without the lock, so the listener may itself call addWatch or removeWatch.
    listener->handleFileAction (watchId, folder, name, action, oldName);

    {
        // Cleared under the mutex, so a thread in removeWatch cannot miss the change between
        // testing it and going to sleep.
        const std::scoped_lock sl (tableMutex);
        deliveringWatch = 0;
    }

    deliveryEnded.notify_all();
}

} // namespace efsw
