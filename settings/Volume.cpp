/*
 * Answers questions about one volume by starting from its folder path and reading the system again
 * on each call, so no mount data is kept and two calls may see different states. The folder leads
 * to a mount-table entry, which gives the device, the file-system type and the mount point for the
 * size statistics. The device name leads on to the resolved /sys folder, where the read-only and
 * removable flags are read. Ejecting hands the device to udisksctl, and the static functions work
 * on paths and names without a Volume.
 */
#include "settings/Volume.h"

#include "settings/Machine.h"
#include "settings/SystemRoot.h"

#include "foundation/sys/ToolStarter.h"

#include <climits>
#include <cstdlib>
#include <iostream>
#include <sys/statvfs.h>
#include <unistd.h>

namespace machine
{
namespace
{
    // The kernel ends these files with a newline, hence the trim. A missing file loads as empty
    // text and so counts as a flag that is not set.
    bool readFlag (const juce::File& file)
    {
        return file.loadFileAsString().trim() == "1";
    }

    const char* yesNo (bool value)
    {
        return value ? "Yes" : "No";
    }

    // Passes a missing mount through as an empty result, so the size methods need one check for
    // both "not mounted" and "no statistics".
    std::optional<struct statvfs> statisticsOf (const std::optional<MountEntry>& mount)
    {
        if (!mount.has_value())
            return std::nullopt;

        struct statvfs info
        {
        };

        if (!readFileSystemStatistics (mount->mountPoint, info))
            return std::nullopt;

        return info;
    }
} // namespace

Volume::Volume (const juce::File& folder) : mountFolder (folder) {}

// Matches the whole path, so a folder that merely lies inside a mounted volume finds nothing.
std::optional<MountEntry> Volume::findMount() const
{
    const auto path = mountFolder.getFullPathName();

    // The last entry for a folder is the one mounted on top, which is what the folder shows.
    std::optional<MountEntry> found;

    for (auto& entry : MountTable::read())
        if (entry.mountPoint == path)
            found = std::move (entry);

    return found;
}

uint64_t Volume::availableBytes() const
{
    const auto info = statisticsOf (findMount());
    // Block counts are in units of f_frsize. Both factors are widened first: 4096 * 2,000,000 is
    // 8,192,000,000, which would not fit 32 bits.
    return info.has_value() ? static_cast<uint64_t> (info->f_frsize) * static_cast<uint64_t> (info->f_bavail)
                            : 0;
}

uint64_t Volume::totalBytes() const
{
    const auto info = statisticsOf (findMount());
    return info.has_value() ? static_cast<uint64_t> (info->f_frsize) * static_cast<uint64_t> (info->f_blocks)
                            : 0;
}

juce::String Volume::name() const
{
    return findMount().has_value() ? mountFolder.getFullPathName() : juce::String();
}

juce::String Volume::description() const
{
    const auto mount = findMount();
    return mount.has_value() ? mount->device : juce::String();
}

void Volume::addToMenu (juce::PopupMenu& menu) const
{
    menu.addItem (static_cast<int> (uniqueId()), name(), true, false);
}

int64_t Volume::uniqueId() const
{
    return textHash (mountFolder.getFullPathName());
}

bool Volume::isTheBootVolume() const
{
    const auto mount = findMount();
    return mount.has_value() && mount->mountPoint == "/";
}

juce::String Volume::bsdName() const
{
    const auto device = description();
    // "/dev/" is five characters, so "/dev/sdb1" gives "sdb1". A source that is no device path,
    // such as "tmpfs", gives empty text.
    return device.startsWith ("/dev/") ? device.substring (5) : juce::String();
}

juce::File Volume::blockFolder() const
{
    const auto kernelName = bsdName();

    // A name such as "mapper/data" is no single entry of /sys/class/block. The empty File returned
    // here is what isWritable and isRemovable test for.
    if (kernelName.isEmpty() || kernelName.containsChar ('/'))
        return {};

    const auto link = systemFile ("/sys/class/block/" + kernelName);
    char resolved[PATH_MAX];

    // The entry is a symbolic link. Resolving it gives the device's place in the device tree,
    // which isRemovable needs to climb from a partition to its disk and bus.
    if (::realpath (link.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};

    return juce::File (juce::CharPointer_UTF8 (resolved));
}

bool Volume::isWritable() const
{
    const auto folder = blockFolder();
    // An unreadable "ro" file loads as empty text, which is not "0", so an unknown state reports
    // false.
    return folder != juce::File() && folder.getChildFile ("ro").loadFileAsString().trim() == "0";
}

bool Volume::isRemovable() const
{
    const auto folder = blockFolder();

    if (folder == juce::File())
        return false;

    // A partition carries no flag of its own: its disk, one level up, does.
    if (readFlag (folder.getChildFile ("removable")) ||
        readFlag (folder.getParentDirectory().getChildFile ("removable")))
        return true;

    // Disks behind USB often say they are fixed: a USB device among the ancestors makes them removable.
    for (auto ancestor = folder; ancestor.getFileName() != "sys" && ancestor != ancestor.getParentDirectory();
         ancestor = ancestor.getParentDirectory())
        if (ancestor.getFileName().startsWith ("usb"))
            return true;

    // The climb ends at "sys" or at the file-system root, which is its own parent, so it stops for
    // any path.
    return false;
}

bool Volume::isEjectable() const
{
    return isRemovable();
}

juce::String Volume::volumeFormat() const
{
    const auto mount = findMount();
    return mount.has_value() ? mount->fileSystemType : juce::String();
}

bool Volume::isHfs() const
{
    // A substring test, so "hfsplus" matches as well as "hfs".
    return volumeFormat().contains ("hfs");
}

bool Volume::isRemovableHfs() const
{
    return isRemovable() && isHfs();
}

bool Volume::canWrite() const
{
    // The mount is checked first because an ordinary folder left at that path could be writable
    // too.
    return findMount().has_value() && ::access (mountFolder.getFullPathName().toRawUTF8(), W_OK) == 0;
}

bool Volume::eject (std::chrono::milliseconds udisksLimit) const
{
    // Read before unmounting: afterwards the mount entry is gone and description() would be empty,
    // yet the power-off still needs the device.
    const auto device = description();

    if (!device.startsWith ("/dev/"))
        return false;

    const auto run = [udisksLimit] (const juce::StringArray& arguments)
    {
        const auto result = sys::runToolForOutput (arguments, {.deadline = udisksLimit});

        if (result.started && !result.ended)
            juce::Logger::writeToLog ("udisksctl " + arguments[1] + " did not answer in time and was ended");

        return result.succeeded();
    };

    // Failure ends here, so a drive whose volume is still mounted is not powered off.
    if (!run ({"udisksctl", "unmount", "--block-device", device, "--no-user-interaction"}))
        return false;

    // The volume is safe to take out once unmounted; powering the drive off is a courtesy some drives
    // refuse.
    run ({"udisksctl", "power-off", "--block-device", device, "--no-user-interaction"});
    return true;
}

void Volume::dump() const
{
    std::wcout << L"Drive " << mountFolder.getFileName().toWideCharPointer() << L"\n\tname = "
               << name().toWideCharPointer() << L"\n\tdescription = " << description().toWideCharPointer()
               << L"\n\tavailableBytes = " << availableBytes() << L"\n\ttotalBytes = " << totalBytes()
               << L"\n\tuniqueId = " << uniqueId() << L"\n\tisTheBootVolume = " << yesNo (isTheBootVolume())
               << L"\n\tisWritable = " << yesNo (isWritable()) << L"\n\tisRemovable = "
               << yesNo (isRemovable()) << L"\n\tvolumeFormat = " << volumeFormat().toWideCharPointer()
               << L"\n\tisEjectable = " << yesNo (isEjectable()) << std::endl;
}

juce::StringArray Volume::mediaFolders()
{
    // Asked once: JUCE reads the name through getpwuid, whose result is shared by every thread.
    static const juce::String user = juce::SystemStats::getLogonName();
    return {"/media/" + user + "/", "/run/media/" + user + "/"};
}

// Compares text only and does not ask whether the path exists. With user "ann", "/media/ann/USB"
// is inside, while "/media/ann/" itself is not.
bool Volume::isInsideVolumes (const juce::String& path)
{
    for (const auto& folder : mediaFolders())
        if (path.startsWith (folder) && path.length() > folder.length())
            return true;

    return false;
}

bool Volume::exists (const juce::String& volumeName)
{
    // Empty text would test the media folder itself, and a slash would let the name reach other
    // folders.
    if (volumeName.isEmpty() || volumeName.containsChar ('/'))
        return false;

    for (const auto& folder : mediaFolders())
        if (systemFile (folder + volumeName).isDirectory())
            return true;

    return false;
}

juce::File Volume::mountFolderOf (const juce::String& volumeName)
{
    const auto folders = mediaFolders();

    for (const auto& folder : folders)
        if (systemFile (folder + volumeName).isDirectory())
            return juce::File (folder + volumeName);

    // Without a match the first media folder is used, so the caller gets a path even when no such
    // folder exists.
    return juce::File (folders[0] + volumeName);
}

} // namespace machine
