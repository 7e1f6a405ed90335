#pragma once

#include "settings/DisplayableTreeItem.h"
#include "settings/MountTable.h"
#include "settings/PhysicalStorage.h"

#include <juce_core/juce_core.h>

#include <chrono>

namespace machine
{

/** One mounted storage volume under the user's media folders ("/media/<user>/", "/run/media/<user>/").
    Every property is read from the system when asked; a volume that is no longer mounted, or has no
    statistics or /sys entries, reports 0 bytes, empty texts and false. */
class Volume : public PhysicalStorage, public DisplayableTreeItem
{
public:
    /** The volume mounted at the folder. Any thread. */
    explicit Volume (const juce::File& mountFolder);

    /** Bytes free for ordinary users. Any thread. */
    uint64_t availableBytes() const override;

    /** Bytes in all. Any thread. */
    uint64_t totalBytes() const override;

    /** The mount folder's path. Any thread. */
    juce::String name() const override;

    /** The mounted device's path, such as "/dev/sdb1". Any thread. */
    juce::String description() const override;

    /** Does nothing. Message thread. */
    void activate() override {}

    /** Adds an enabled item named after the volume with its `uniqueId` as the item id. Message thread. */
    void addToMenu (juce::PopupMenu& menu) const override;

    /** The ×101 text hash of the mount folder's path. Any thread. */
    int64_t uniqueId() const;

    /** True for the root file system. Any thread. */
    bool isTheBootVolume() const;

    /** True when the device is not read-only. Any thread. */
    bool isWritable() const;

    /** True for a removable medium or a disk behind USB. Any thread. */
    bool isRemovable() const;

    /** True when the volume can be ejected (the removable ones here). Any thread. */
    bool isEjectable() const;

    /** The file-system type, such as "vfat" or "ext4". Any thread. */
    juce::String volumeFormat() const;

    /** True for an HFS file system. Any thread. */
    bool isHfs() const;

    /** True for a removable HFS volume. Any thread. */
    bool isRemovableHfs() const;

    /** True when this process may create files in the mount folder (nothing is created). Any thread. */
    bool canWrite() const;

    /** The device's kernel name, such as "sdb1". Any thread. */
    juce::String bsdName() const;

    /** Unmounts the volume and powers its drive off through udisks; true when the unmount succeeded. Each
        udisksctl call may take up to the limit: one still running then is killed (and reaped), logged, and
        counts as failed. Message thread (it waits for udisks). */
    bool eject (std::chrono::milliseconds udisksLimit = std::chrono::seconds (30)) const;

    /** Writes the volume's properties to the standard wide output. Any thread. */
    void dump() const;

    /** The mount folder. Any thread. */
    const juce::File& getMountFolder() const noexcept { return mountFolder; }

    /** True when the path lies inside one of the user's media folders. Any thread. */
    static bool isInsideVolumes (const juce::String& path);

    /** True when a volume of that name is mounted in one of the user's media folders. Any thread. */
    static bool exists (const juce::String& volumeName);

    /** The mount folder of a volume name: the media folder holding it, else "/media/<user>/" + name. Any
        thread. */
    static juce::File mountFolderOf (const juce::String& volumeName);

    /** The user's media folders, with a trailing separator. Any thread. */
    static juce::StringArray mediaFolders();

private:
    juce::File mountFolder;

    std::optional<MountEntry> findMount() const;
    juce::File blockFolder() const;

    JUCE_LEAK_DETECTOR (Volume)
};

} // namespace machine
