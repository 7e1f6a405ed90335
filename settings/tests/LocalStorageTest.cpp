/*
 * Builds a system root from fixture files, with a mount table, media folders and /sys entries, and
 * checks what the volume and storage classes read from it. A test edits the table, lets the
 * storage scan it by a direct call, a delayed one or the scanning thread, and compares the calls a
 * recording listener noted, including their order. Free space is pinned where the exact log or
 * byte counts matter. The eject tests put a shell script in the place of udisksctl and read back
 * what it recorded.
 */
#include "settings/LocalStorage.h"
#include "settings/Machine.h"
#include "settings/MountTable.h"

#include "settings/tests/support/MachineFixture.h"

#include "foundation/tests/support/RunTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <vector>

namespace
{
using machine_test_support::SystemRootFixture;

/** A system root with a mount table whose lines the test adds. */
struct MountedRoot
{
    SystemRootFixture root;
    // A root file system and proc, neither under a media folder, so a scan has entries it must
    // leave out.
    juce::StringArray lines{"22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw",
                            "25 22 0:5 / /proc rw - proc proc rw"};
    // Starts above the ids 22 and 25 of the fixed lines, so that each mount gets an id of its own.
    int nextId = 40;

    MountedRoot() { writeTable(); }

    /** Mounts a folder (created under the root) from a device, as the user's media volume `name`. */
    juce::String mount (const juce::String& name, const juce::String& device,
                        const juce::String& type = "vfat")
    {
        // The name is appended directly, so the media folder's text has to end with a slash.
        const auto folder = machine::Volume::mediaFolders()[0] + name;
        root.folder (folder);
        // Blanks separate the fields of this table, so one inside a path is written as octal 040:
        // "My Card" becomes My\040Card. Only the folder is escaped here; a device with a blank
        // must be passed already escaped. The returned folder keeps its plain form.
        lines.add (juce::String (nextId++) + " 22 8:17 / " + folder.replace (" ", "\\040") +
                   " rw,nosuid shared:7 - " + type + " " + device + " rw");
        writeTable();
        return folder;
    }

    // Writes the whole table from the lines. A test that changes the lines itself has to call this
    // before the next scan can see the change.
    void writeTable() { root.write ("/proc/self/mountinfo", lines.joinIntoString ("\n") + "\n"); }
};

/** Keeps every fixture volume at 1000 blocks with 500 free while it lives: the real free space of the
    disk under the fixtures moves with whatever else runs. */
struct SteadyFreeSpace
{
    SteadyFreeSpace()
    {
        // This replaces the statistics call for the whole process, so the destructor has to take
        // it out again or later tests would read these numbers too.
        machine::setFileSystemStatistics (
            [] (const char* path, struct statvfs& info)
            {
                // A path that is not a folder fails, so a missing mount folder does not get
                // made-up space.
                if (!juce::File (juce::CharPointer_UTF8 (path)).isDirectory())
                    return false;
                info = {};
                // With blocks of 4096 bytes this gives 4096 * 1000 = 4096000 bytes in total and
                // 4096 * 500 = 2048000 available.
                info.f_frsize = 4096;
                info.f_blocks = 1000;
                info.f_bavail = 500;
                return true;
            });
    }

    ~SteadyFreeSpace() { machine::setFileSystemStatistics (nullptr); }
};

/** Records what it hears, one line per call: the call's kind and the volume names. */
class RecordingStorageListener : public machine::LocalStorageListener
{
public:
    std::vector<juce::String> log;

    void localStorageAdded (machine::LocalStorage*, const machine::VolumeList& v) override
    {
        note ("added", v);
    }
    void localStorageRemoved (machine::LocalStorage*, const machine::VolumeList& v) override
    {
        note ("removed", v);
    }
    void localStorageChanged (machine::LocalStorage*, const machine::VolumeList& v) override
    {
        note ("changed", v);
    }
    void localStorageAvailableSpaceChanged (machine::LocalStorage*, const machine::VolumeList& v) override
    {
        note ("space", v);
    }

private:
    // Notes only the last part of each mount folder, in the order of the list received: two
    // volumes give "added:DISK,STICK". Expected logs thus depend on that order but not on where
    // the media folder lies.
    void note (const juce::String& kind, const machine::VolumeList& volumes)
    {
        juce::StringArray names;
        for (const auto& v : volumes)
            names.add (v.getMountFolder().getFileName());
        log.push_back (kind + ":" + names.joinIntoString (","));
    }
};
} // namespace

TEST (MountTable, LinesAreParsedWithTheirEscapesAndMalformedOnesSkipped)
{
    // The doubled backslashes are C++ escapes; the line itself holds \040, a blank, and \134, a
    // backslash. The optional master:1 field stands before the dash, so the file system type
    // cannot be found by counting fields from the start alone.
    const auto entry = machine::MountTable::parseLine (
        "36 35 98:0 /mnt1 /media/u/My\\040Disk rw,noatime master:1 - vfat /dev/sd\\134b1 rw,errors=continue");
    ASSERT_TRUE (entry.has_value());
    EXPECT_EQ (entry->mountPoint, "/media/u/My Disk");
    EXPECT_EQ (entry->fileSystemType, "vfat");
    EXPECT_EQ (entry->device, "/dev/sd\\b1");

    // In turn: nothing, a single word, a line without the separating dash, an id that is no
    // number, and a line that ends at the dash.
    for (const auto* line : {"", "garbage", "36 35 98:0 / /media/u/x rw master:1 vfat /dev/sdb1 rw",
                             "x 35 98:0 / /media/u/x rw - vfat /dev/sdb1 rw", "36 35 98:0 / /media/u/x rw -"})
    {
        SCOPED_TRACE (line);
        EXPECT_FALSE (machine::MountTable::parseLine (line).has_value());
    }
}

TEST (LocalStorage, FirstScanAnnouncesTheListThenEachAdditionThenTheSpace)
{
    const SteadyFreeSpace steady;
    MountedRoot mounts;
    mounts.mount ("DISK", "/dev/sdb1");
    mounts.mount ("My Card", "/dev/sdc1");
    // One unreadable line between scans must not cost the volumes listed beside it.
    mounts.lines.add ("broken line");
    mounts.writeTable();
    machine::LocalStorage storage (false);
    RecordingStorageListener listener;
    storage.addListener (&listener);
    // Adding a listener can report the current state at once, so the log is emptied to hold only
    // what the scan says.
    listener.log.clear();

    storage.refreshNow();
    EXPECT_EQ (listener.log, (std::vector<juce::String>{"changed:DISK,My Card", "added:DISK,My Card",
                                                        "space:DISK,My Card"}));

    // The same volumes with the same free space: nothing.
    listener.log.clear();
    storage.refreshNow();
    EXPECT_TRUE (listener.log.empty());

    // The root and the non-media mounts are never listed.
    machine::VolumeList volumes;
    storage.getVolumes (volumes);
    EXPECT_EQ (volumes.size(), 2u);
    // Two volumes at the pinned 4096000 bytes each, of which 2048000 are free.
    EXPECT_EQ (storage.totalBytes(), 2u * 4096000u);
    EXPECT_EQ (storage.availableBytes(), 2u * 2048000u);
    // The listener is declared after the storage and is destroyed first, so it has to be taken off
    // before the scope ends.
    storage.removeListener (&listener);
}

TEST (LocalStorage, ANewMountIsAnnouncedAloneAmongTheWholeList)
{
    const SteadyFreeSpace steady;
    MountedRoot mounts;
    mounts.mount ("DISK", "/dev/sdb1");
    machine::LocalStorage storage (false);
    // Scanning before the listener is added makes DISK a known volume, so the calls below come
    // from joining and not from finding a mount.
    storage.refreshNow();
    RecordingStorageListener listener;
    storage.addListener (&listener);
    // A listener that joins is brought up to date with the addition first and the list second; a
    // scan reports the list first.
    EXPECT_EQ (listener.log, (std::vector<juce::String>{"added:DISK", "changed:DISK", "space:DISK"}));
    listener.log.clear();

    mounts.mount ("STICK", "/dev/sdd1");
    storage.refreshNow();
    EXPECT_EQ (listener.log,
               (std::vector<juce::String>{"changed:DISK,STICK", "added:STICK", "space:DISK,STICK"}));

    listener.log.clear();
    // mount appends its line, so the last one is STICK's. Its folder stays on disk: the table
    // alone decides that the volume is gone.
    mounts.lines.remove (mounts.lines.size() - 1);
    mounts.writeTable();
    storage.refreshNow();
    EXPECT_EQ (listener.log, (std::vector<juce::String>{"changed:DISK", "removed:STICK", "space:DISK"}));
    storage.removeListener (&listener);
}

TEST (LocalStorage, AListenerAddedWhileAnAdditionIsPendingHearsEachVolumeOnce)
{
    const SteadyFreeSpace steady;
    MountedRoot mounts;
    mounts.mount ("DISK", "/dev/sdb1");
    machine::LocalStorage storage (false);
    storage.refreshNow();

    mounts.mount ("STICK", "/dev/sdd1");
    // The new mount is in the table but not yet reported when the listener joins, so the joining
    // calls may name DISK only.
    storage.refreshLater();

    RecordingStorageListener listener;
    storage.addListener (&listener);
    EXPECT_EQ (listener.log, (std::vector<juce::String>{"added:DISK", "changed:DISK", "space:DISK"}));

    // Three calls came from joining and three more come from the delayed scan. STICK is announced
    // as added only in the second group, and DISK is not announced again.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.log.size() == 6; }));
    EXPECT_EQ (listener.log[3], "changed:DISK,STICK");
    EXPECT_EQ (listener.log[4], "added:STICK");
    EXPECT_EQ (listener.log[5], "space:DISK,STICK");
    storage.removeListener (&listener);
}

TEST (LocalStorage, TheScanningThreadFindsMountsAndStopsQuickly)
{
    MountedRoot mounts;
    RecordingStorageListener listener;
    {
        // Built without an argument, the storage scans on its own thread, so no refresh is called
        // here. The inner block destroys it while the fixture and the listener are still alive.
        machine::LocalStorage storage;
        storage.addListener (&listener);
        mounts.mount ("DISK", "/dev/sdb1");
        // Free space is not pinned in this test, so other calls may fall in between; the log is
        // searched for one entry instead of being compared whole.
        EXPECT_TRUE (testing_support::waitUntil (
            [&] {
                return std::find (listener.log.begin(), listener.log.end(), "added:DISK") !=
                       listener.log.end();
            }));
        storage.removeListener (&listener);
    }
}

namespace
{
/** A system root with a USB disk that says it is fixed, a card reader that says it is removable, and a
    mounted device without any /sys entry. */
struct BlockDevicesRoot : MountedRoot
{
    BlockDevicesRoot()
    {
        const juce::String usb = "/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdb";
        // The disk's own flag says 0, but its path runs through usb2. The table of cases below
        // expects it to count as removable all the same.
        root.write (usb + "/removable", "0\n");
        root.write (usb + "/sdb1/ro", "0\n");
        root.write (usb + "/sdb1/partition", "1\n");
        // The link leads to the partition's folder inside the disk's folder. The read-only flag is
        // found there, the removable flag one level up.
        root.link ("/sys/class/block/sdb1",
                   "../../devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdb/sdb1");

        const juce::String ata = "/sys/devices/pci0000:00/0000:00:17.0/ata1/host0/block/sdc";
        root.write (ata + "/removable", "1\n");
        // The read-only flag is set on the partition although its mount line says rw, so the two
        // sources disagree on purpose.
        root.write (ata + "/sdc1/ro", "1\n");
        root.link ("/sys/class/block/sdc1",
                   "../../devices/pci0000:00/0000:00:17.0/ata1/host0/block/sdc/sdc1");

        const juce::String fixed = "/sys/devices/pci0000:00/0000:00:17.0/ata2/host1/block/sde";
        root.write (fixed + "/removable", "0\n");
        root.write (fixed + "/sde1/ro", "0\n");
        root.link ("/sys/class/block/sde1",
                   "../../devices/pci0000:00/0000:00:17.0/ata2/host1/block/sde/sde1");

        usbDisk = mount ("USB", "/dev/sdb1", "exfat");
        card = mount ("CARD", "/dev/sdc1", "hfsplus");
        internal = mount ("DATA", "/dev/sde1", "ext4");
        // No /sys entry is made for this device, which gives the case where neither flag can be
        // read.
        bare = mount ("BARE", "/dev/mapper/x", "ext4");
    }

    juce::String usbDisk, card, internal, bare;
};
} // namespace

TEST (Volume, PropertiesComeFromTheMountTableStatisticsAndSys)
{
    const BlockDevicesRoot devices;
    struct Case
    {
        juce::String folder, device, format, bsd;
        bool writable, removable, hfs;
    };
    // The card is not writable because of its ro flag, and the last device is neither writable nor
    // removable because nothing in /sys describes it. The short device name is the path without
    // /dev/, so mapper/x keeps its slash.
    const Case cases[] = {
        {devices.usbDisk, "/dev/sdb1", "exfat", "sdb1", true, true, false},
        {devices.card, "/dev/sdc1", "hfsplus", "sdc1", false, true, true},
        {devices.internal, "/dev/sde1", "ext4", "sde1", true, false, false},
        {devices.bare, "/dev/mapper/x", "ext4", "mapper/x", false, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        const machine::Volume volume{juce::File (c.folder)};
        // The name is the full mount folder, not its last part.
        EXPECT_EQ (volume.name(), c.folder);
        EXPECT_EQ (volume.description(), c.device);
        EXPECT_EQ (volume.volumeFormat(), c.format);
        EXPECT_EQ (volume.bsdName(), c.bsd);
        EXPECT_EQ (volume.isWritable(), c.writable);
        EXPECT_EQ (volume.isRemovable(), c.removable);
        EXPECT_EQ (volume.isEjectable(), c.removable);
        EXPECT_EQ (volume.isHfs(), c.hfs);
        EXPECT_EQ (volume.isRemovableHfs(), c.removable && c.hfs);
        EXPECT_FALSE (volume.isTheBootVolume());
        // The statistics are the real ones here, so only a size above zero can be expected.
        EXPECT_GT (volume.totalBytes(), 0u);
        // The id depends on the folder's text alone, so another device mounted at the same place
        // gets the same id.
        EXPECT_EQ (volume.uniqueId(), machine::textHash (c.folder));
    }
}

TEST (Volume, AVolumeThatIsNotMountedReportsNothing)
{
    const MountedRoot mounts;
    // The folder is neither created nor mounted. Sizes must be zero and not those of the disk that
    // holds the media folder.
    const machine::Volume volume{juce::File (machine::Volume::mediaFolders()[0] + "GONE")};

    EXPECT_EQ (volume.availableBytes(), 0u);
    EXPECT_EQ (volume.totalBytes(), 0u);
    EXPECT_EQ (volume.name(), "");
    EXPECT_EQ (volume.description(), "");
    EXPECT_EQ (volume.volumeFormat(), "");
    EXPECT_FALSE (volume.isWritable());
    EXPECT_FALSE (volume.isRemovable());
    EXPECT_FALSE (volume.canWrite());
    EXPECT_FALSE (volume.eject());
}

TEST (Volume, MediaFolderQueries)
{
    MountedRoot mounts;
    mounts.mount ("DISK", "/dev/sdb1");
    const auto media = machine::Volume::mediaFolders()[0];

    // The path is judged by its text: song.wav is never created. The media folder itself does not
    // count as inside.
    EXPECT_TRUE (machine::Volume::isInsideVolumes (media + "DISK/song.wav"));
    EXPECT_FALSE (machine::Volume::isInsideVolumes (media));
    EXPECT_FALSE (machine::Volume::isInsideVolumes ("/home/someone/song.wav"));
    EXPECT_TRUE (machine::Volume::exists ("DISK"));
    EXPECT_FALSE (machine::Volume::exists ("NONE"));
    EXPECT_EQ (machine::Volume::mountFolderOf ("DISK").getFullPathName(), media + "DISK");
}

TEST (Volume, EjectUnmountsThenPowersOffThroughUdisksWithAnArgumentList)
{
    BlockDevicesRoot devices;
    const testing_support::StandInTools tools;
    const auto record = tools.file ("calls.txt");
    // The script writes each argument in brackets and ends each call with a line break, so the
    // record shows where one argument stops and the next begins. A device split at its blank would
    // appear in two pairs of brackets.
    tools.add ("udisksctl", "for a in \"$@\"; do printf '[%s]' \"$a\" >> '" + record.getFullPathName() +
                                "'; done\necho >> '" + record.getFullPathName() + "'");

    // A device path with a blank and a quote reaches udisks as one argument.
    devices.mount ("ODD", "/dev/odd\\040\"$(x)");
    const bool ejected = machine::Volume (juce::File (devices.usbDisk)).eject();
    const bool oddEjected = machine::Volume (juce::File (machine::Volume::mediaFolders()[0] + "ODD")).eject();

    EXPECT_TRUE (ejected);
    EXPECT_TRUE (oddEjected);
    juce::StringArray calls;
    calls.addLines (record.loadFileAsString());
    calls.removeEmptyStrings();
    // For each device the unmount comes before the power-off. The \040 from the table has been
    // decoded, while the quote and the $(x) arrive untouched, so no shell has interpreted them on
    // the way.
    EXPECT_EQ (calls,
               (juce::StringArray{"[unmount][--block-device][/dev/sdb1][--no-user-interaction]",
                                  "[power-off][--block-device][/dev/sdb1][--no-user-interaction]",
                                  "[unmount][--block-device][/dev/odd \"$(x)][--no-user-interaction]",
                                  "[power-off][--block-device][/dev/odd \"$(x)][--no-user-interaction]"}));
}

TEST (Volume, AnUdisksCallStillRunningAtItsLimitIsEndedAndTheEjectFails)
{
    const BlockDevicesRoot devices;
    const testing_support::StandInTools tools;
    const auto record = tools.file ("pid");
    // exec turns the shell into sleep under the same process id, so the id recorded by $$ is that
    // of the process that must be ended. Without exec, sleep would be a child with another id.
    tools.add ("udisksctl", "echo $$ > '" + record.getFullPathName() + "'\nexec sleep 600");

    // The limit grows until the stand-in has recorded itself within it, however busy the machine.
    pid_t pid = -1;

    // Starts at 200 ms and doubles, up to 204800 ms, since the next step would pass five minutes.
    // The loop ends as soon as a process id has been recorded.
    for (auto limit = std::chrono::milliseconds (200); pid == -1 && limit < std::chrono::minutes (5);
         limit *= 2)
    {
        // Removes the record of the round before, so that an id read below belongs to this call.
        record.deleteFile();
        EXPECT_FALSE (machine::Volume (juce::File (devices.usbDisk)).eject (limit));
        pid = testing_support::recordedPid (record);
    }

    // This has to stop the test when no id was recorded: kill with -1 would signal every process
    // the user may signal.
    ASSERT_GT (pid, 0);
    EXPECT_TRUE (testing_support::processIsGone (pid)) << "udisksctl outlives the eject";

    if (!testing_support::processIsGone (pid))
        ::kill (pid, SIGKILL); // so that a failed run leaves nothing behind
}
