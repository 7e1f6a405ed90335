#include "settings/LocalStorage.h"

#include "settings/MountTable.h"

#include <algorithm>
#include <atomic>
#include <iostream>

namespace machine
{
namespace
{
    std::atomic<LocalStorage*> instance{nullptr};
    std::recursive_mutex creationMutex;

    bool containsId (const VolumeList& volumes, int64_t id)
    {
        return std::any_of (volumes.begin(), volumes.end(),
                            [id] (const Volume& v) { return v.uniqueId() == id; });
    }
} // namespace

LocalStorage::LocalStorage (bool startScanning) : juce::Thread ("LocalStorageThread")
{
    // Priority 1 of the old 0..10 scale: just above the lowest, below normal.
    if (startScanning)
        startThread (juce::Thread::Priority::low);
}

LocalStorage::~LocalStorage()
{
    // The thread waits at most 500 ms between scans and is woken here, so it ends well within the limit
    // and is never killed.
    signalThreadShouldExit();
    notify();
    stopThread (1000);
    cancelPendingUpdate();

    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

LocalStorage* LocalStorage::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const std::scoped_lock sl (creationMutex);

    if (instance.load() == nullptr)
        instance.store (new LocalStorage(), std::memory_order_release);

    return instance.load();
}

void LocalStorage::deleteInstance()
{
    const std::scoped_lock sl (creationMutex);
    delete instance.exchange (nullptr);
}

juce::StringArray LocalStorage::listMountFolders()
{
    juce::StringArray folders;
    const auto media = Volume::mediaFolders();

    for (const auto& entry : MountTable::read())
        for (const auto& prefix : media)
            if (entry.mountPoint.startsWith (prefix) && entry.mountPoint.length() > prefix.length())
                folders.addIfNotAlreadyThere (entry.mountPoint);

    return folders;
}

uint64_t LocalStorage::sumOfCurrent (bool available) const
{
    const std::scoped_lock sl (volumeMutex);
    uint64_t sum = 0;

    for (const auto& volume : currentVolumes)
        sum += available ? volume.availableBytes() : volume.totalBytes();

    return sum;
}

uint64_t LocalStorage::availableBytes() const
{
    return sumOfCurrent (true);
}

uint64_t LocalStorage::totalBytes() const
{
    return sumOfCurrent (false);
}

void LocalStorage::run()
{
    while (!threadShouldExit())
    {
        scan (false);
        wait (500);
    }
}

void LocalStorage::refreshNow()
{
    scan (true);
}

void LocalStorage::refreshLater()
{
    scan (false);
}

void LocalStorage::scan (bool deliverNow)
{
    const auto folders = listMountFolders();
    bool noteList = false;
    bool noteSpace = false;

    {
        const std::scoped_lock sl (volumeMutex);
        previousVolumes = currentVolumes;
        currentVolumes.clear();

        for (const auto& folder : folders)
            currentVolumes.emplace_back (juce::File (folder));

        for (const auto& volume : currentVolumes)
            if (!containsId (previousVolumes, volume.uniqueId()))
                addedVolumes.push_back (volume);

        for (const auto& volume : previousVolumes)
            if (!containsId (currentVolumes, volume.uniqueId()))
                removedVolumes.push_back (volume);

        std::vector<int64_t> ids;

        for (auto it = currentVolumes.rbegin(); it != currentVolumes.rend(); ++it)
            ids.push_back (it->uniqueId());

        if (ids != identityList)
        {
            identityList = std::move (ids);
            noteList = true;
        }

        const auto available = availableBytes();

        if (!lastAvailableTotal.has_value() || *lastAvailableTotal != available)
        {
            lastAvailableTotal = available;
            noteSpace = true;
        }
    }

    if (!noteList && !noteSpace)
        return;

    {
        const std::scoped_lock sl (notifierMutex);

        if (observer != nullptr)
        {
            VolumeList current;
            getVolumes (current);
            observer->volumesScanned (current);
        }
    }

    {
        const std::scoped_lock sl (volumeMutex);
        listChanged = listChanged || noteList;
        spaceChanged = spaceChanged || noteSpace;
    }

    if (deliverNow)
        deliver();
    else
        triggerAsyncUpdate();
}

void LocalStorage::handleAsyncUpdate()
{
    deliver();
}

void LocalStorage::deliver()
{
    VolumeList current, added, removed;
    bool changed = false, space = false;

    {
        const std::scoped_lock sl (volumeMutex);
        current = currentVolumes;
        added = std::exchange (addedVolumes, {});
        removed = std::exchange (removedVolumes, {});
        changed = std::exchange (listChanged, false);
        space = std::exchange (spaceChanged, false);
    }

    const std::scoped_lock sl (notifierMutex);

    if (changed)
        notifier.notify (this, Changed (current));

    if (!added.empty())
        notifier.notify (this, Added (added));

    if (!removed.empty())
        notifier.notify (this, Removed (removed));

    if (space)
        notifier.notify (this, SpaceChanged (current));
}

void LocalStorage::getVolumes (VolumeList& list) const
{
    const std::scoped_lock sl (volumeMutex);
    list.insert (list.end(), currentVolumes.begin(), currentVolumes.end());
}

void LocalStorage::addListener (LocalStorageListener* listener)
{
    if (listener == nullptr)
        return;

    {
        const std::scoped_lock sl (notifierMutex);
        notifier.addListener (listener);
    }

    // Volumes still waiting to be announced as added reach the listener with that announcement: tell it
    // only about the ones before them, so that it hears each volume once.
    VolumeList known;

    {
        const std::scoped_lock sl (volumeMutex);
        known = addedVolumes.empty() ? currentVolumes : previousVolumes;
    }

    listener->localStorageAdded (this, known);
    listener->localStorageChanged (this, known);
    listener->localStorageAvailableSpaceChanged (this, known);
}

void LocalStorage::removeListener (LocalStorageListener* listener)
{
    const std::scoped_lock sl (notifierMutex);
    notifier.removeListener (listener);
}

void LocalStorage::setObserver (LocalStorageObserver* newObserver)
{
    const std::scoped_lock sl (notifierMutex);
    observer = newObserver;

    if (observer != nullptr)
    {
        VolumeList current;
        getVolumes (current);
        observer->volumesScanned (current);
    }
}

void LocalStorage::dump() const
{
    std::wcout << L"numVolumes = " <<
        [this]
    {
        const std::scoped_lock sl (volumeMutex);
        return currentVolumes.size();
    }() << L"\n\ttotalBytes = "
               << totalBytes() << L"\n\tavailableBytes = " << availableBytes() << std::endl;
}

} // namespace machine
