/*
 * Shares one efsw watcher through an atomic pointer, which is read without the lock once set.
 * Adding a watch does not start the watcher; start does. Callers work on a bare pointer, so none
 * may still be using it when deleteInstance runs.
 */
#include "foundation/sys/FileWatchService.h"

#include <atomic>
#include <mutex>

namespace sys
{
namespace
{
    std::atomic<efsw::FileWatcher*> instance{nullptr};
    std::recursive_mutex creationMutex;
    bool createdOnce = false;
    bool beingCreated = false;
} // namespace

efsw::FileWatcher* FileWatchService::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const std::scoped_lock sl (creationMutex);

    // The second look finds a watcher made while this thread waited for the lock. The recursive
    // mutex lets the constructing thread back in, and beingCreated then gives it null instead of a
    // second watcher.
    if (instance.load (std::memory_order_relaxed) == nullptr && !beingCreated)
    {
        createdOnce = true;
        beingCreated = true;
        auto* created = new efsw::FileWatcher();
        beingCreated = false;
        instance.store (created, std::memory_order_release);
    }

    return instance.load (std::memory_order_acquire);
}

void FileWatchService::start()
{
    if (auto* watcher = getInstance())
        watcher->watch();
}

efsw::WatchID FileWatchService::addWatch (const juce::String& folder, efsw::FileWatchListener* listener)
{
    if (auto* watcher = getInstance())
        return watcher->addWatch (folder.toStdString(), listener, false);

    return efsw::watcherFailed;
}

void FileWatchService::removeWatch (efsw::WatchID watchId)
{
    if (auto* watcher = getInstance())
        watcher->removeWatch (watchId);
}

void FileWatchService::deleteInstance()
{
    const std::scoped_lock sl (creationMutex);

    if (auto* watcher = instance.exchange (nullptr, std::memory_order_acq_rel))
        delete watcher;
}

} // namespace sys
