/*
 * Runs the file watch service and the efsw watcher against real folders and checks which changes
 * reach a listener, under which name and on which thread. Notices arrive on the watcher's own
 * thread, so the listeners keep their state under a mutex or in atomics, and the tests poll until
 * the expected notice is there. StartedService starts and deletes the shared watcher around a
 * test, while the FileWatcher tests own one each. Where silence has to be shown, a marker file is
 * made after the silent change, and the records are examined once the marker was heard.
 */
#include "foundation/sys/FileWatchService.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using testing_support::TempDirectory;
using testing_support::waitUntilWithoutMessageLoop;

// A copy of one notice. The old name matters for moves, and the thread has to be noted on arrival
// because it cannot be found out later.
struct FileEvent
{
    std::string folder;
    std::string name;
    efsw::Action action;
    std::string oldName;
    bool onWatcherThread;
};

/** Records what reaches it, and on which thread. */
class RecordingListener : public efsw::FileWatchListener
{
public:
    explicit RecordingListener (std::thread::id callerThread) : testThread (callerThread) {}

    void handleFileAction (efsw::WatchID, const std::string& folder, const std::string& name,
                           efsw::Action action, std::string oldName) override
    {
        const std::scoped_lock sl (mutex);
        // Whatever thread is not the one given to the constructor counts as the watcher thread.
        events.push_back ({folder, name, action, oldName, std::this_thread::get_id() != testThread});
    }

    // Hands out a copy made under the lock, so a caller can walk through it while the watcher
    // thread goes on recording.
    std::vector<FileEvent> get() const
    {
        const std::scoped_lock sl (mutex);
        return events;
    }

    // Searches a copy taken anew at each call, which makes it fit to be polled: a notice that
    // arrives later is found by a later call.
    bool heard (const std::string& name, efsw::Action action) const
    {
        for (const auto& e : get())
            if (e.name == name && e.action == action)
                return true;

        return false;
    }

    /** The folders the name was reported in, in order. */
    std::vector<std::string> foldersOf (const std::string& name) const
    {
        std::vector<std::string> folders;
        for (const auto& e : get())
            if (e.name == name)
                folders.push_back (e.folder);
        return folders;
    }

private:
    std::thread::id testThread;
    mutable std::mutex mutex;
    std::vector<FileEvent> events;
};

/** A started service that is deleted again after each test. */
struct StartedService
{
    // Tests declare this first. Locals are destroyed in reverse order, so the service outlives the
    // listener and the folder of the test.
    StartedService() { sys::FileWatchService::start(); }
    ~StartedService() { sys::FileWatchService::deleteInstance(); }
};
} // namespace

TEST (FileWatchService, ChangesInTheFolderReachTheListenerOnTheWatcherThread)
{
    const StartedService service;
    const TempDirectory temp;
    RecordingListener listener (std::this_thread::get_id());
    const auto id = sys::FileWatchService::addWatch (temp.getFolder().getFullPathName(), &listener);
    ASSERT_GE (id, 0);

    const auto file = temp.file ("a.txt");
    ASSERT_TRUE (file.create().wasOk());
    // The next change waits until this one was heard, so a missing notice stops the test at the
    // step that caused it.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("a.txt", efsw::Action::add); }));

    ASSERT_TRUE (file.appendText ("more"));
    ASSERT_TRUE (
        waitUntilWithoutMessageLoop ([&] { return listener.heard ("a.txt", efsw::Action::modified); }));

    ASSERT_TRUE (file.moveFileTo (temp.file ("b.txt")));
    // A rename inside the folder is a single moved notice that carries the new name, with the old
    // one beside it.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("b.txt", efsw::Action::moved); }));

    ASSERT_TRUE (temp.file ("b.txt").deleteFile());
    ASSERT_TRUE (
        waitUntilWithoutMessageLoop ([&] { return listener.heard ("b.txt", efsw::Action::remove); }));

    // A save that writes a temporary beside the file and renames it over the file.
    ASSERT_TRUE (temp.file ("x").replaceWithText ("old"));
    ASSERT_TRUE (temp.file ("x.tmp").replaceWithText ("new"));
    const auto tmpPath = temp.file ("x.tmp").getFullPathName();
    const auto targetPath = temp.file ("x").getFullPathName();
    // std::rename replaces the existing x in one step, whereas moveFileTo would delete the target
    // first and so cause a deletion of its own.
    ASSERT_EQ (std::rename (tmpPath.toRawUTF8(), targetPath.toRawUTF8()), 0);
    ASSERT_TRUE (waitUntilWithoutMessageLoop (
        [&]
        {
            // The old name is needed here: replaceWithText itself writes a temporary and renames
            // it, so a move to x alone could stem from the earlier write.
            for (const auto& e : listener.get())
                if (e.action == efsw::Action::moved && e.name == "x" && e.oldName == "x.tmp")
                    return true;
            return false;
        }));

    // Taken after the last wait, so the loop below judges the notices of all steps together.
    const auto events = listener.get();
    bool sawMoveOfA = false;

    for (const auto& e : events)
    {
        EXPECT_TRUE (e.onWatcherThread) << e.name;

        if (e.action == efsw::Action::moved && e.name == "b.txt")
        {
            EXPECT_EQ (e.oldName, "a.txt");
            sawMoveOfA = true;
        }

        // Neither half of a rename inside the folder counts as a deletion or a creation.
        EXPECT_FALSE (e.action == efsw::Action::remove && (e.name == "a.txt" || e.name == "x.tmp")) << e.name;
        EXPECT_FALSE (e.action == efsw::Action::add && (e.name == "b.txt")) << e.name;
    }

    EXPECT_TRUE (sawMoveOfA);
    // The listener is destroyed before the service, so its watch is removed while it still exists.
    sys::FileWatchService::removeWatch (id);
}

TEST (FileWatchService, MovesInAndOutOfTheFolderAreAdditionsAndDeletions)
{
    const StartedService service;
    const TempDirectory watched;
    const TempDirectory elsewhere;
    RecordingListener listener (std::this_thread::get_id());
    const auto id = sys::FileWatchService::addWatch (watched.getFolder().getFullPathName(), &listener);
    ASSERT_GE (id, 0);

    ASSERT_TRUE (watched.file ("out.txt").replaceWithText ("a"));
    ASSERT_TRUE (elsewhere.file ("in.txt").replaceWithText ("b"));
    // A move across the border has just one end in the watched folder: leaving it is heard as a
    // deletion, entering it as a creation.
    ASSERT_TRUE (watched.file ("out.txt").moveFileTo (elsewhere.file ("out.txt")));
    ASSERT_TRUE (elsewhere.file ("in.txt").moveFileTo (watched.file ("in.txt")));

    EXPECT_TRUE (
        waitUntilWithoutMessageLoop ([&] { return listener.heard ("out.txt", efsw::Action::remove); }));
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("in.txt", efsw::Action::add); }));
    sys::FileWatchService::removeWatch (id);
}

TEST (FileWatchService, FilesInSubFoldersAreNotReported)
{
    const StartedService service;
    const TempDirectory temp;
    ASSERT_TRUE (temp.file ("sub").createDirectory().wasOk());
    RecordingListener listener (std::this_thread::get_id());
    const auto id = sys::FileWatchService::addWatch (temp.getFolder().getFullPathName(), &listener);
    ASSERT_GE (id, 0);

    ASSERT_TRUE (temp.file ("sub/inner.txt").replaceWithText ("x"));
    // Made after inner.txt, so once the marker is heard, a notice about inner.txt would have been
    // recorded too.
    ASSERT_TRUE (temp.file ("marker").create().wasOk());
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("marker", efsw::Action::add); }));

    for (const auto& e : listener.get())
        EXPECT_NE (e.name, "inner.txt");

    sys::FileWatchService::removeWatch (id);
}

TEST (FileWatchService, PathsThatCannotBeWatchedGiveNegativeIds)
{
    const StartedService service;
    const TempDirectory temp;
    ASSERT_TRUE (temp.file ("plain.txt").replaceWithText ("x"));
    RecordingListener listener (std::this_thread::get_id());

    // A plain file gets the same answer as a missing path, since a watch needs a folder. For the
    // empty path the test asks just for a negative id, not for a certain one.
    EXPECT_EQ (sys::FileWatchService::addWatch (temp.file ("missing").getFullPathName(), &listener),
               efsw::fileNotFound);
    EXPECT_EQ (sys::FileWatchService::addWatch (temp.file ("plain.txt").getFullPathName(), &listener),
               efsw::fileNotFound);
    EXPECT_LT (sys::FileWatchService::addWatch ("", &listener), 0);

    // Removing what was never watched does nothing.
    sys::FileWatchService::removeWatch (efsw::fileNotFound);
    sys::FileWatchService::removeWatch (12345);
    EXPECT_TRUE (listener.get().empty());
}

TEST (FileWatchService, TwoThreadsGetOneWatcherAndDeletingTwiceIsHarmless)
{
    // No StartedService here, because the two threads are to race for the first creation. They
    // write to separate slots, and the joins finish before either slot is read.
    efsw::FileWatcher* seen[2] = {};
    std::thread first ([&] { seen[0] = sys::FileWatchService::getInstance(); });
    std::thread second ([&] { seen[1] = sys::FileWatchService::getInstance(); });
    first.join();
    second.join();

    EXPECT_NE (seen[0], nullptr);
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (sys::FileWatchService::getInstance(), seen[0]);

    // The second deletion finds no watcher and must simply return.
    sys::FileWatchService::deleteInstance();
    sys::FileWatchService::deleteInstance();

    // A use after deletion makes a fresh watcher.
    EXPECT_NE (sys::FileWatchService::getInstance(), nullptr);
    // Deletes the fresh watcher as well, so none is left over for the next test.
    sys::FileWatchService::deleteInstance();
}

namespace
{
/** Holds the watcher thread inside its first call until the watch is removed or a deadline passes. */
class BlockingListener : public efsw::FileWatchListener
{
public:
    std::atomic<bool> inside{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> removeReturned{false};
    std::atomic<int> callsAfterRemoval{0};

    void handleFileAction (efsw::WatchID, const std::string&, const std::string&, efsw::Action,
                           std::string) override
    {
        // Counts calls that begin after the test has seen removeWatch() return; a correct removal
        // leaves this at zero.
        if (removeReturned)
            ++callsAfterRemoval;

        // The exchange lets the first call alone go on to block; later ones return at once.
        if (entered.exchange (true))
            return;

        inside = true;
        // The deadline is essential: removeWatch() waits for this call, and removeReturned is set
        // after removeWatch() has returned. Without the 300 milliseconds each side would wait for
        // the other forever.
        waitUntilWithoutMessageLoop ([this] { return removeReturned.load(); },
                                     std::chrono::milliseconds (300));
        inside = false;
    }
};
} // namespace

TEST (FileWatchService, RemovingAWatchWaitsForItsRunningDelivery)
{
    const StartedService service;
    const TempDirectory temp;
    BlockingListener listener;
    const auto id = sys::FileWatchService::addWatch (temp.getFolder().getFullPathName(), &listener);
    ASSERT_GE (id, 0);

    ASSERT_TRUE (temp.file ("first").create().wasOk());
    // The removal must fall into a running delivery, so the test first waits until the listener
    // reports being inside.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.inside.load(); }));

    sys::FileWatchService::removeWatch (id);
    // Read before removeReturned is set. Setting it first would release the listener, and a false
    // here would no longer show that removeWatch() had waited.
    const bool stillInside = listener.inside;
    listener.removeReturned = true;
    EXPECT_FALSE (stillInside);

    // Nothing reaches the removed listener, while another watch still hears its folder.
    const TempDirectory other;
    RecordingListener witness (std::this_thread::get_id());
    const auto otherId = sys::FileWatchService::addWatch (other.getFolder().getFullPathName(), &witness);
    // Changes the unwatched folder before the marker is made, so a stray delivery has had its turn
    // by the time the witness hears the marker.
    ASSERT_TRUE (temp.file ("second").create().wasOk());
    ASSERT_TRUE (other.file ("marker").create().wasOk());
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return witness.heard ("marker", efsw::Action::add); }));
    EXPECT_EQ (listener.callsAfterRemoval, 0);
    sys::FileWatchService::removeWatch (otherId);
}

namespace
{
/** Removes its own watch from inside its first call. */
class SelfRemovingListener : public efsw::FileWatchListener
{
public:
    std::atomic<bool> removed{false};

    void handleFileAction (efsw::WatchID id, const std::string&, const std::string&, efsw::Action,
                           std::string) override
    {
        // The exchange keeps a second notice from removing the watch again. This runs on the
        // watcher thread within a delivery, so removeWatch() must not wait here for running
        // deliveries to end, or it would wait for itself.
        if (!removed.exchange (true))
            sys::FileWatchService::removeWatch (id);
    }
};
} // namespace

TEST (FileWatchService, AListenerMayRemoveItsOwnWatch)
{
    const StartedService service;
    const TempDirectory temp;
    SelfRemovingListener listener;
    // The id is not kept, because the listener removes the watch with the id it is passed.
    ASSERT_GE (sys::FileWatchService::addWatch (temp.getFolder().getFullPathName(), &listener), 0);

    ASSERT_TRUE (temp.file ("a").create().wasOk());
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.removed.load(); }));
}

TEST (FileWatcher, RecursiveWatchesHearSubFoldersMadeLater)
{
    const TempDirectory temp;
    efsw::FileWatcher watcher;
    watcher.watch();
    RecordingListener listener (std::this_thread::get_id());
    // The last argument asks for a recursive watch; the tests that pass false hear the folder
    // itself.
    ASSERT_GE (watcher.addWatch (temp.getFolder().getFullPathName().toStdString(), &listener, true), 0);

    ASSERT_TRUE (temp.file ("new").createDirectory().wasOk());
    // The new folder must have been heard before a file is made in it, so deep.txt tests the watch
    // on a folder added later.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("new", efsw::Action::add); }));
    ASSERT_TRUE (temp.file ("new/deep.txt").create().wasOk());
    EXPECT_TRUE (
        waitUntilWithoutMessageLoop ([&] { return listener.heard ("deep.txt", efsw::Action::add); }));
}

namespace
{
/** Records like RecordingListener, but holds the watcher thread in its first call until opened. */
class GatedListener : public RecordingListener
{
public:
    GatedListener() : RecordingListener (std::this_thread::get_id()) {}

    void handleFileAction (efsw::WatchID id, const std::string& folder, const std::string& name,
                           efsw::Action action, std::string oldName) override
    {
        // Setting held tells the test that the watcher thread is stuck here. The wait ends after
        // 30 seconds even if the gate stays shut, so a test that stops early does not hang.
        if (!held.exchange (true))
            waitUntilWithoutMessageLoop ([this] { return open.load(); }, std::chrono::seconds (30));
        // Recorded after the wait, so the first notice stays invisible to heard() until the gate
        // opens.
        RecordingListener::handleFileAction (id, folder, name, action, oldName);
    }

    std::atomic<bool> held{false};
    std::atomic<bool> open{false};
};

// The limit is a setting of the machine, so it is read from the kernel; if the file gives no text,
// 16384 is assumed.
int kernelQueueLength()
{
    const auto text = juce::File ("/proc/sys/fs/inotify/max_queued_events").loadFileAsString().trim();
    return text.isEmpty() ? 16384 : text.getIntValue();
}
} // namespace

TEST (FileWatcher, AnOverflowedQueueReachesEveryWatchAsOneModifiedNoticeWithoutAName)
{
    const TempDirectory held, flooded;
    efsw::FileWatcher watcher;
    watcher.watch();
    GatedListener gate;
    RecordingListener other (std::this_thread::get_id());
    const auto heldFolder = held.getFolder().getFullPathName().toStdString();
    const auto floodedFolder = flooded.getFolder().getFullPathName().toStdString();
    ASSERT_GE (watcher.addWatch (heldFolder, &gate, false), 0);
    ASSERT_GE (watcher.addWatch (floodedFolder, &other, false), 0);

    ASSERT_TRUE (held.file ("first").create().wasOk());
    // The flood may start once the watcher thread is held, since it would otherwise empty the
    // queue while the files are being made.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return gate.held.load(); }));

    // More events than the kernel queues while the watcher thread is held.
    const int files = kernelQueueLength() + 100;
    for (int i = 0; i < files; ++i)
        ASSERT_TRUE (flooded.file ("f" + juce::String (i)).create().wasOk());
    gate.open = true;

    // Both listeners must hear of the overflow, although the flood hit just one folder: the lost
    // events could have belonged to either. The cast gives the list one pointer type.
    for (auto* listener : {static_cast<RecordingListener*> (&gate), &other})
    {
        const auto& folder = listener == &other ? floodedFolder : heldFolder;
        ASSERT_TRUE (waitUntilWithoutMessageLoop (
            [&] { return listener->heard ("", efsw::Action::modified); }, std::chrono::seconds (30)));
        // Comparing the whole list also demands that the notice came once, under the path of the
        // listener's own watch.
        EXPECT_EQ (listener->foldersOf (""), std::vector<std::string> ({folder}));
    }
}

TEST (FileWatcher, ARenamedSubFolderReportsUnderItsNewPathAndOneMovedOutIsNoLongerHeard)
{
    const TempDirectory temp, outside;
    // The nested folder shows that a rename also changes the path reported for folders further
    // down.
    ASSERT_TRUE (temp.file ("old/deep").createDirectory().wasOk());
    ASSERT_TRUE (temp.file ("leaving").createDirectory().wasOk());
    efsw::FileWatcher watcher;
    watcher.watch();
    RecordingListener listener (std::this_thread::get_id());
    ASSERT_GE (watcher.addWatch (temp.getFolder().getFullPathName().toStdString(), &listener, true), 0);

    ASSERT_TRUE (temp.file ("old").moveFileTo (temp.file ("new")));
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("new", efsw::Action::moved); }));
    ASSERT_TRUE (temp.file ("leaving").moveFileTo (outside.file ("left")));
    // The moved folder must be known to have left before a file is made in it.
    ASSERT_TRUE (
        waitUntilWithoutMessageLoop ([&] { return listener.heard ("leaving", efsw::Action::remove); }));

    ASSERT_TRUE (temp.file ("new/a.txt").create().wasOk());
    ASSERT_TRUE (temp.file ("new/deep/b.txt").create().wasOk());
    // Made before the marker, so its absence can be judged once the marker is heard.
    ASSERT_TRUE (outside.file ("left/gone.txt").create().wasOk());
    ASSERT_TRUE (temp.file ("marker").create().wasOk());
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("marker", efsw::Action::add); }));
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.heard ("b.txt", efsw::Action::add); }));

    // A list with exactly one folder rules out both a report under the old path and a second
    // report of the same file.
    EXPECT_EQ (listener.foldersOf ("a.txt"),
               std::vector<std::string> ({temp.file ("new").getFullPathName().toStdString()}));
    EXPECT_EQ (listener.foldersOf ("b.txt"),
               std::vector<std::string> ({temp.file ("new/deep").getFullPathName().toStdString()}));
    EXPECT_TRUE (listener.foldersOf ("gone.txt").empty());
}
