#pragma once

#include "settings/Volume.h"

#include <vector>

namespace machine
{

class LocalStorage;

/** A list of volumes handed to listeners: copies, valid during the call. */
using VolumeList = std::vector<Volume>;

/** Hears the storage volumes come, go and change. Called on the message thread, or on the thread that
    asked `LocalStorage::refreshNow`. */
class LocalStorageListener
{
public:
    virtual ~LocalStorageListener() = default;

    /** Volumes newly mounted. */
    virtual void localStorageAdded (LocalStorage* storage, const VolumeList& volumes) = 0;

    /** Volumes no longer mounted. */
    virtual void localStorageRemoved (LocalStorage* storage, const VolumeList& volumes) = 0;

    /** The list of volumes changed; given the whole current list. */
    virtual void localStorageChanged (LocalStorage* storage, const VolumeList& volumes) = 0;

    /** The free space of the volumes changed; given the whole current list. */
    virtual void localStorageAvailableSpaceChanged (LocalStorage* storage, const VolumeList& volumes) = 0;
};

/** Told the current volumes after every scan that found a change. Scanning thread. */
class LocalStorageObserver
{
public:
    virtual ~LocalStorageObserver() = default;

    /** The volumes as the scan found them. */
    virtual void volumesScanned (const VolumeList& volumes) = 0;
};

} // namespace machine
