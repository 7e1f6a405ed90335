#pragma once

#include "settings/LocalStorageListener.h"
#include "settings/PhysicalStorage.h"

#include "foundation/core/Notifier.h"
#include "foundation/core/UnaryNotification.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>

namespace machine
{

/** Watches the storage volumes: rescans them twice a second on its own thread and tells listeners on
    the message thread when volumes appear, disappear, change or when their free space changes. */
class LocalStorage : public juce::Thread, private juce::AsyncUpdater, public PhysicalStorage
{
public:
    /** Starts the "LocalStorageThread" scanning, unless `startScanning` is false (then only
        `refreshNow` and `refreshLater` scan). Message thread. */
    explicit LocalStorage (bool startScanning = true);

    /** Stops the thread (it ends within its 1000 ms limit) and, for the process-wide instance, clears it.
        Message thread. */
    ~LocalStorage() override;

    /** The process-wide service, created and started on first use. Message thread. */
    static LocalStorage* getInstance();

    /** Deletes the process-wide service, if any. Message thread. */
    static void deleteInstance();

    /** Free bytes over the current volumes. Any thread. */
    uint64_t availableBytes() const override;

    /** Total bytes over the current volumes. Any thread. */
    uint64_t totalBytes() const override;

    /** Scans once and delivers any news on the calling thread. Any thread. */
    void refreshNow();

    /** Scans once and delivers any news later on the message thread. Any thread. */
    void refreshLater();

    /** Appends copies of the current volumes. Any thread. */
    void getVolumes (VolumeList& list) const;

    /** Registers a listener and tells it at once the volumes it has not heard of yet: added, changed and
        space changed. Message thread. */
    void addListener (LocalStorageListener* listener);

    /** Unregisters a listener. Message thread. */
    void removeListener (LocalStorageListener* listener);

    /** Sets the observer (null for none); a new one is told the current volumes at once. Any thread. */
    void setObserver (LocalStorageObserver* observer);

    /** Writes the number of volumes and their sizes to the standard wide output. Any thread. */
    void dump() const;

    /** Scans until asked to stop. Its own thread. */
    void run() override;

private:
    using Added = core::UnaryNotification<LocalStorage, LocalStorageListener, const VolumeList&,
                                          &LocalStorageListener::localStorageAdded>;
    using Removed = core::UnaryNotification<LocalStorage, LocalStorageListener, const VolumeList&,
                                            &LocalStorageListener::localStorageRemoved>;
    using Changed = core::UnaryNotification<LocalStorage, LocalStorageListener, const VolumeList&,
                                            &LocalStorageListener::localStorageChanged>;
    using SpaceChanged = core::UnaryNotification<LocalStorage, LocalStorageListener, const VolumeList&,
                                                 &LocalStorageListener::localStorageAvailableSpaceChanged>;

    mutable std::recursive_mutex volumeMutex;
    std::vector<int64_t> identityList;
    VolumeList previousVolumes;
    VolumeList currentVolumes;
    VolumeList addedVolumes;
    VolumeList removedVolumes;
    std::optional<uint64_t> lastAvailableTotal;
    bool listChanged = false;
    bool spaceChanged = false;

    std::recursive_mutex notifierMutex;
    LocalStorageObserver* observer = nullptr;
    core::Notifier<LocalStorage, LocalStorageListener> notifier;

    void scan (bool deliverNow);
    void deliver();
    void handleAsyncUpdate() override;
    uint64_t sumOfCurrent (bool available) const;

    static juce::StringArray listMountFolders();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalStorage)
};

} // namespace machine
