/*
 * Runs the store against a loopback catalogue server and a temporary library, with the installer
 * and the pack opener replaced by recorders. A click starts a job on a pool thread, which
 * downloads the archive and hands it to the installer, while rows are told each state: 0 at the
 * start, then rising fractions, -2 for the import, and at the end 1 for installed or -1 for not
 * installed. A queued pack reads -3 when the store is asked. Callbacks come from several threads,
 * so the recorders lock, and the tests wait for states or for the job count to reach zero.
 */
#include "packs/Store.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace store_test
{

using torvane_engine::Store;
using Mode = testing_support::LoopbackHttpServer::Mode;

// The catalogue below lists this pack under the quellon form of the id, yet the store knows and
// installs it under this one.
constexpr const char* kDeepId = "com.halvorn.torvane.deephouse";
constexpr const char* kDeepPath = "quellon/inapp/pack/Deep House/Deep House.zip";

/** A pack row that records every state it is told, per product id, and beside each what the store says
    of the pack then (asked at the end that is not installed; the state told otherwise). The installed end
    is not asked: a download's fraction of 1 (its last byte) reads the same but is told from the job's
    thread under the rows' lock alone, where a call back into the store would take the store's two locks
    in the reverse order of a click's. The store tells the other end holding its own lock. */
class RecordingRow : public Store::StoreItemListener
{
public:
    void storeItemChanged (Store& store, const juce::String& productId, double state) override
    {
        // The store is asked before the row's own mutex is taken, so that mutex is never held
        // during a call into the store and cannot add to its lock order.
        const auto said = state == -1.0 ? store.getPackState (productId) : state;
        const std::lock_guard<std::mutex> guard (mutex);
        states[productId].push_back (state);
        asked[productId].push_back (said);
    }

    /** What the store said of the pack at each state told. */
    std::vector<double> askedOf (const juce::String& productId) const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        const auto found = asked.find (productId);
        return found != asked.end() ? found->second : std::vector<double>{};
    }

    std::vector<double> statesOf (const juce::String& productId) const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        const auto found = states.find (productId);
        return found != states.end() ? found->second : std::vector<double>{};
    }

    double lastOf (const juce::String& productId) const
    {
        // -100 is none of the states told, so a row that has heard nothing cannot match a state a
        // test waits for.
        const auto all = statesOf (productId);
        return all.empty() ? -100.0 : all.back();
    }

private:
    mutable std::mutex mutex;
    std::map<juce::String, std::vector<double>> states, asked;
};

juce::MemoryBlock archiveBytes (size_t size)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = static_cast<char> ('a' + i % 26);
    return block;
}

/** A library with packs, a loopback catalogue server and a store on them, whose archive installer and
    pack opener are recorded. */
struct StoreFixture
{
    explicit StoreFixture (size_t archiveSize = 200000)
    {
        library.open();
        juce::NamedValueSet oldPack;
        oldPack.set ("name", "Installed");
        oldPack.set ("productId", "com.halvorn.quellon.oldpack");
        // The row must be there before the store is built, and is kept under the quellon form of
        // the id, while the catalogue lists the same pack under the torvane form. The test of both
        // forms rests on this difference.
        database()->insertOrFail ("samplePacks", oldPack);

        server.addFile ("quellon/inapp/inapplist_desktop.json", catalogueBytes());
        archive = archiveBytes (archiveSize);
        server.addFile (kDeepPath, archive);
        server.addFile ("quellon/inapp/pack/Other/Other.zip", archive);
        server.addFile ("quellon/inapp/pack/Third/Third.zip", archive);

        Store::Environment e;
        e.serverAddress = server.url ({}).trimCharactersAtEnd ("/");
        e.downloadFolder = downloads;
        e.database = [this] { return database(); };
        e.installArchive =
            [this] (const juce::File& file, const juce::String& productId, const juce::String& text)
        {
            // Jobs run on more than one thread, so two installs can arrive together; the mutex
            // covers the record and the database row.
            const std::lock_guard<std::mutex> guard (mutex);
            installed.push_back ({file, productId, text});
            const auto ok = installSucceeds.load();
            if (ok)
            {
                // Does what a real import leaves behind: a samplePacks row, by which the store
                // then reads the pack as installed, and no archive. On failure the file is left
                // alone, so its later absence is the store's doing.
                juce::NamedValueSet values;
                values.set ("name", file.getFileNameWithoutExtension());
                values.set ("productId", productId);
                database()->insertOrFail ("samplePacks", values);
                file.deleteFile();
            }
            return ok;
        };
        e.openPack = [this] (const juce::String& productId) { opened.add (productId); };
        e.modifierKeysDown = [this] { return modifierDown.load(); };
        e.showDownloadsCancelled = [this] { ++alerts; };
        store = std::make_unique<Store> (std::move (e));
        store->addItemListener (&row);
        // No test starts before the catalogue is loaded, since pack addresses come from it. This
        // load is also the one request that the request counts below always include.
        EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop (
            [this] { return store->getInapplist().isLoaded(); }, std::chrono::seconds (10)));
    }

    ~StoreFixture()
    {
        // Stalled transfers are let go first, so no job is still held by the server when the store
        // is destroyed. The store then goes while the server, the library and the mutex that its
        // callbacks use still stand.
        server.releaseStall();
        store->removeItemListener (&row);
        store.reset();
    }

    static juce::MemoryBlock catalogueBytes()
    {
        const juce::String text = R"({"inapp": [
            {"type": "pack", "title": "Deep House", "inapplink": "com.halvorn.quellon.deephouse"},
            {"type": "pack", "title": "Other", "inapplink": "other"},
            {"type": "pack", "title": "Third", "inapplink": "third"},
            {"type": "pack", "title": "Old", "inapplink": "com.halvorn.torvane.oldpack"}]})";
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    samples::Database* database() { return library.collection->getDatabase(); }

    bool waitForState (const juce::String& productId, double state, int seconds = 20)
    {
        // Looks only at the last state told, so a state that passes quickly, such as the -2 of an
        // import, can be missed. Good for states in which a job ends.
        return testing_support::waitUntilWithoutMessageLoop ([&] { return row.lastOf (productId) == state; },
                                                             std::chrono::seconds (seconds));
    }

    struct Install
    {
        juce::File file;
        juce::String productId, text;
    };

    std::vector<Install> getInstalled()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return installed;
    }

    library_testing::LibraryFolder library;
    testing_support::TempDirectory temporary;
    // Built from the temporary directory, which must therefore be declared above it. This is only
    // a path: nothing in the fixture creates the folder.
    juce::File downloads = temporary.file ("_downloads");
    testing_support::LoopbackHttpServer server;
    juce::MemoryBlock archive;
    std::mutex mutex;
    std::vector<Install> installed;
    std::atomic<bool> installSucceeds{true}, modifierDown{false};
    std::atomic<int> alerts{0};
    juce::StringArray opened;
    RecordingRow row;
    std::unique_ptr<Store> store;
};

TEST (Store, InstalledPacksReadAsInstalledUnderEitherFormAndOpenOnAClick)
{
    StoreFixture f;
    EXPECT_EQ (f.store->getPackState ("com.halvorn.quellon.oldpack"), 1.0);
    EXPECT_EQ (f.store->getPackState ("com.halvorn.torvane.oldpack"), 1.0) << "the old form is installed";
    EXPECT_EQ (f.store->getPackState (kDeepId), -1.0);
    EXPECT_EQ (f.store->getPackState ("unknown"), -1.0);

    f.store->packButtonClicked ("com.halvorn.torvane.oldpack");
    // The click used the torvane form, but the opener gets the id that stands in the library,
    // which is the one a lookup there can find.
    EXPECT_EQ (f.opened, juce::StringArray ("com.halvorn.quellon.oldpack")) << "opened under the id found";
    EXPECT_EQ (f.store->getNumJobs(), 0);
    EXPECT_TRUE (f.row.statesOf ("com.halvorn.torvane.oldpack").empty());
}

TEST (Store, ADownloadRisesThroughItsFractionsIsImportedAndEndsInstalled)
{
    StoreFixture f;
    f.store->packButtonClicked (kDeepId);
    // A download's last fraction is 1 too: the job's end tells the installed state.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return f.store->getNumJobs() == 0; },
                                                               std::chrono::seconds (20)));

    const auto states = f.row.statesOf (kDeepId);
    EXPECT_EQ (states.back(), 1.0);
    // The shortest full run is 0, one fraction, -2, 1.
    ASSERT_GE (states.size(), 4u);
    EXPECT_EQ (states.front(), 0.0);
    EXPECT_EQ (states[states.size() - 2], -2.0);
    // Covers only the fractions, leaving out the leading 0 and the closing -2 and 1. With the
    // states 0, 0.5, 1, -2, 1 it visits indices 1 and 2.
    for (size_t i = 1; i + 2 < states.size(); ++i)
    {
        EXPECT_GT (states[i], 0.0);
        EXPECT_LE (states[i], 1.0);
        EXPECT_GE (states[i], states[i - 1]) << "fractions only rise";
    }

    const auto installs = f.getInstalled();
    ASSERT_EQ (installs.size(), 1u);
    EXPECT_EQ (installs[0].productId, kDeepId) << "the pack bears the catalogue's product id";
    EXPECT_EQ (installs[0].file.getFileName(), juce::String (kDeepId) + ".zip") << "named by its product";
    EXPECT_EQ (installs[0].file.getParentDirectory(), f.downloads);
    EXPECT_EQ (installs[0].text, "Importing Deep House");
    EXPECT_FALSE (installs[0].file.exists()) << "the archive has left the download folder";
    EXPECT_EQ (f.store->getPackState (kDeepId), 1.0);
}

TEST (Store, AFailedImportOrDownloadLeavesTheRowNotInstalled)
{
    {
        StoreFixture f;
        f.installSucceeds = false;
        f.store->packButtonClicked (kDeepId);
        ASSERT_TRUE (f.waitForState (kDeepId, -1.0));
        EXPECT_EQ (f.row.askedOf (kDeepId).back(), -1.0) << "the store says so as it tells the row";
        EXPECT_EQ (f.row.statesOf (kDeepId).front(), 0.0);
        ASSERT_EQ (f.getInstalled().size(), 1u);
        EXPECT_FALSE (f.getInstalled()[0].file.exists()) << "a refused archive is not resumed";
        EXPECT_EQ (f.store->getPackState (kDeepId), -1.0);

        // The next click downloads it afresh and installs it.
        f.installSucceeds = true;
        f.store->packButtonClicked (kDeepId);
        ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return f.store->getNumJobs() == 0; },
                                                                   std::chrono::seconds (20)));
        EXPECT_EQ (f.getInstalled().size(), 2u);
        EXPECT_EQ (f.store->getPackState (kDeepId), 1.0);
    }
    // Neither a missing file nor a body that breaks off may reach the installer: both end at -1
    // with nothing installed.
    for (const auto mode : {Mode::notFound, Mode::cutBody})
    {
        StoreFixture f;
        f.server.setMode (mode, 1000);
        f.store->startDownload (kDeepId, f.store->getInapplist().getPackUrl (kDeepId));
        ASSERT_TRUE (f.waitForState (kDeepId, -1.0));
        EXPECT_EQ (f.row.askedOf (kDeepId).back(), -1.0);
        EXPECT_TRUE (f.getInstalled().empty());
    }
    {
        StoreFixture f;
        f.store->startDownload ("elsewhere", juce::URL ("http://packs.example.com/a.zip"));
        ASSERT_TRUE (f.waitForState ("elsewhere", -1.0)) << "plain http elsewhere is never fetched";
        EXPECT_EQ (f.server.getRequestCount(), 1) << "only the catalogue was asked";
    }
}

TEST (Store, DownloadsAreNamedByTheirProductWithNothingThatLeavesTheFolder)
{
    const juce::URL zip ("https://packs.example.com/pack/Same/Same.zip");
    // Each character that cannot stand in a file name becomes an underscore, and so does a leading
    // dot or a pair of dots: "../../etc/passwd" turns "..", "/", "..", "/" into four underscores.
    // Single dots inside an id stay. The first eight cases share one address, so the name must
    // come from the product id; the address gives only the extension, and zip is used where it has
    // none that fits.
    const struct
    {
        const char* productId;
        juce::URL url;
        const char* name;
    } cases[] = {
        {"com.halvorn.a", zip, "com.halvorn.a.zip"},
        {"com.halvorn.b", zip, "com.halvorn.b.zip"},
        {"../../etc/passwd", zip, "____etc_passwd.zip"},
        {"a/b\\c", zip, "a_b_c.zip"},
        {"line\nbreak\x01", zip, "line_break_.zip"},
        {".hidden", zip, "_hidden.zip"},
        {"..", zip, "_.zip"},
        {"", zip, "_.zip"},
        {"tvnl", juce::URL ("https://packs.example.com/p/Pack.tvnl"), "tvnl.tvnl"},
        {"plain", juce::URL ("https://packs.example.com/p/download"), "plain.zip"},
        {"odd", juce::URL ("https://packs.example.com/p/a.z%20ip"), "odd.zip"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        EXPECT_EQ (Store::downloadNameFor (c.productId, c.url), c.name);
    }
}

TEST (Store, TwoDownloadsRunAtOnceAndClicksCancelQueuedAndRunningJobs)
{
    StoreFixture f (2000000);
    // Bodies that stop part-way keep the first two jobs running for as long as the test needs, so
    // the third surely finds no free thread.
    f.server.setMode (Mode::stallBody, 1000);

    f.store->packButtonClicked (kDeepId);
    f.store->packButtonClicked ("other");
    f.store->packButtonClicked ("third");
    EXPECT_EQ (f.store->getNumJobs(), 3);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return f.server.isStalling(); }));
    // Both must have left the queue before the third is asked about; a queued pack reads -3, so
    // any state from 0 up means running.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&] { return f.store->getPackState (kDeepId) >= 0.0 && f.store->getPackState ("other") >= 0.0; }));
    EXPECT_EQ (f.store->getPackState ("third"), -3.0) << "the third waits for a thread";
    EXPECT_EQ (f.row.lastOf ("third"), 0.0) << "a start is told 0 even while queued";

    // A click on the queued pack cancels it: one job per product, never a second.
    f.store->packButtonClicked ("third");
    EXPECT_EQ (f.row.lastOf ("third"), -1.0);
    EXPECT_EQ (f.store->getPackState ("third"), -1.0);
    EXPECT_EQ (f.store->getNumJobs(), 2);

    // A click on a running one cancels it at once, though its transfer is stalled.
    f.store->packButtonClicked (kDeepId);
    EXPECT_EQ (f.row.lastOf (kDeepId), -1.0);
    EXPECT_EQ (f.store->getPackState (kDeepId), -1.0);

    f.store->cancelAllDownloads();
    EXPECT_EQ (f.alerts.load(), 1);
    // No job is left when cancelAllDownloads returns, even though the transfer was stalled; no
    // wait is needed here.
    EXPECT_EQ (f.store->getNumJobs(), 0);
    EXPECT_EQ (f.row.lastOf ("other"), -1.0);
    EXPECT_TRUE (f.getInstalled().empty());

    f.store->cancelAllDownloads();
    EXPECT_EQ (f.alerts.load(), 1) << "without jobs nothing is shown";
}

TEST (Store, AModifierHeldWhenTheJobStartsDiscardsAPartialFile)
{
    for (const auto held : {false, true})
    {
        SCOPED_TRACE (held ? "held" : "not held");
        StoreFixture f;
        f.downloads.createDirectory();
        const auto partial = f.downloads.getChildFile (juce::String (kDeepId) + ".zip");
        // The partial file bears the name the store gives this product's download, and its 1000
        // bytes are a true beginning of the archive. A resumed download therefore ends up whole.
        partial.replaceWithData (f.archive.getData(), 1000);
        f.modifierDown = held;

        f.store->packButtonClicked (kDeepId);
        ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return f.store->getNumJobs() == 0; },
                                                                   std::chrono::seconds (20)));
        EXPECT_EQ (f.row.lastOf (kDeepId), 1.0);

        const auto requests = f.server.getRequests();
        ASSERT_EQ (requests.size(), 2u);
        // The first request is the catalogue and the second the pack. A Range header shows that
        // the download went on from the 1000 bytes; with the modifier held the file was dropped
        // and everything is fetched from the start.
        EXPECT_EQ (requests[1].headers.containsKey ("Range"), !held);
    }
}

TEST (Store, RowsComeAndGoWhilePoolThreadsTellThem)
{
    StoreFixture f (3000000);
    f.store->packButtonClicked (kDeepId);
    f.store->packButtonClicked ("other");

    for (int i = 0; i < 200; ++i)
    {
        // Each passing row dies at the end of its turn, just after its removal, so a pool thread
        // still telling it once removeItemListener has returned would reach a dead object.
        RecordingRow passing;
        f.store->addItemListener (&passing);
        // The answer is not used: the call takes the store's lock on this thread while the jobs
        // tell their rows, so that a wrong lock order would show as a deadlock.
        f.store->getPackState (kDeepId);
        f.store->removeItemListener (&passing);
    }

    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return f.store->getNumJobs() == 0; },
                                                               std::chrono::seconds (20)));
    EXPECT_EQ (f.row.lastOf (kDeepId), 1.0);
    EXPECT_EQ (f.row.lastOf ("other"), 1.0);
}

TEST (Store, InsideAPlugInTheQuitNoticeOfCancelledDownloadsGoesToTheLogWithoutABox)
{
    // The test program, like a plug-in, runs no JUCE application; there the quit is the host's, which may
    // be deleting the instance.
    // A box would hold the call in its loop: it is noted and cancelled, so that the test never hangs.
    struct Watch : juce::Timer
    {
        Watch() { startTimer (10); }
        ~Watch() override { stopTimer(); }
        bool boxCameUp = false;
        void timerCallback() override
        {
            auto* modal = juce::ModalComponentManager::getInstance();
            // Once true it stays true, although the box is cancelled in the same callback and is
            // gone by the time the test looks.
            boxCameUp = boxCameUp || modal->getNumModalComponents() > 0;
            modal->cancelAllModalComponents();
        }
    } watch;
    juce::StringArray lines;
    {
        testing_support::LogLines log;
        Store::defaultEnvironment().showDownloadsCancelled();
        // Runs the message loop for 50 ms, so a box that was merely posted would come up too, and
        // the 10 ms timer gets its chance to see it.
        testing_support::drainMessages (std::chrono::milliseconds (50));
        lines = log.getLines();
    }

    EXPECT_FALSE (watch.boxCameUp);
    EXPECT_TRUE (lines.contains ("Store: Your download has been cancelled")) << lines.joinIntoString ("\n");
}

} // namespace store_test
