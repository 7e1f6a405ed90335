// A 200 MiB pack (100 WAV tracks, four 8 × 8 sessions of 64 pads): its export into an archive (MB/s), and
// the archive's import from unarchive to committed rows beside Info-ZIP's unzip extracting the same
// archive into a fresh folder in the same run (the "unzipRatio" counter is our time over unzip's); and a
// 50 MiB pack archive from the store's click to installed, over curl and unzip of the same archive.

#include "packs/Collection.h"
#include "packs/PackArchives.h"
#include "packs/PackReaders.h"
#include "packs/Store.h"

#include "engine/core/DeviceMapper.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/import/ImportSession.h"
#include "engine/import/ImportRequest.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "foundation/tests/support/LoopbackHttpServer.h"
#include "library/SamplesFolder.h"

#include "foundation/tests/support/RunTool.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

namespace pack_archive_bench
{

// 12 s × 44100 frames × 4 bytes are 2,116,800 bytes, so 100 tracks come to about 202 MiB and 25
// tracks to about 50 MiB.
constexpr int kArchiveBenchSeconds = 12; // 44.1 kHz stereo 16-bit: about 2 MiB a track

/** A data folder of its own with a library holding the pack, a Collection over the real readers and the
    pack's archive exported once. */
struct ArchiveBenchRig
{
    // The environment is saved in the initialiser list, before the body changes it. The data
    // folder has to be set before openDatabase, so that the library is made under root and not in
    // the user's own data.
    explicit ArchiveBenchRig (int trackCount = 100)
        : tracks (trackCount), root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                         .getNonexistentChildFile ("selkirt-pack-archive-bench", {})),
          saved (samples::LibraryEnvironment::get())
    {
        const auto data = root.getChildFile ("data");
        data.createDirectory();
        auto& environment = samples::LibraryEnvironment::get();
        environment.dataFolder = [data] { return data; };
        environment.featureEnabled = [] (const juce::String&) { return false; };
        environment.saveSettings = [] {};
        samples::Collection::getInstance()->openDatabase();

        // Exports reveal their archive: a stand-in opener that does nothing is found first.
        tools.add ("xdg-open", "exit 0");

        // The archive functions are added to an empty set of readers first, and the pack readers
        // are then added to that result.
        collection = std::make_unique<torvane_engine::Collection> (
            mapper, torvane_engine::PackReaders::addTo (torvane_engine::PackArchives::addTo ({})));
        writePack();
    }

    ~ArchiveBenchRig()
    {
        // The order matters: the collection goes first, while the mapper and library it works with
        // still exist; the library goes before its environment is restored, and the folder with
        // its files is deleted last.
        collection.reset();
        samples::Collection::deleteInstance();
        torvane_engine::MediaReaderFactory::deleteInstance();
        samples::LibraryEnvironment::get() = saved;
        root.deleteRecursively();
    }

    // Valid only between openDatabase in the constructor and deleteInstance in the destructor.
    samples::Database& db() { return *samples::Collection::getInstance()->getDatabase(); }

    // Writes the media files and then the rows from the top down, since each row needs the id of
    // the one it belongs to: pack, session, grid, pad.
    void writePack()
    {
        juce::WavAudioFormat wav;
        juce::AudioBuffer<float> buffer (2, 44100);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.1f * std::sin (0.05f * static_cast<float> (i + c)));

        juce::Array<juce::int64> trackIds;
        for (int t = 0; t < tracks; ++t)
        {
            const auto file = root.getChildFile ("media/t" + juce::String (t) + ".wav");
            file.getParentDirectory().createDirectory();
            {
                // The writer is destroyed at the end of this scope, which flushes the data and
                // completes the header; getSize below would otherwise count an unfinished file.
                std::unique_ptr<juce::AudioFormatWriter> writer (
                    wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
                for (int s = 0; s < kArchiveBenchSeconds; ++s)
                    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
            }
            mediaBytes += file.getSize();
            trackIds.add (db().insertOrFail ("sampleTracks", {{"name", "t" + juce::String (t)},
                                                              {"filePath", file.getFullPathName()},
                                                              {"typeId", 2},
                                                              {"mediaTypeId", 1},
                                                              {"duration", (double)kArchiveBenchSeconds}}));
        }

        packId = db().insertOrFail ("samplePacks", {{"name", "Bench"}, {"productId", "bench.pack"}});
        for (int s = 0; s < 4; ++s)
        {
            // The row counts run from 8 to 11, so the four sessions differ in size, while the pads
            // fill rows 0 to 7 in each.
            const auto session = db().insertOrFail (
                "sampleSessions", {{"samplePackId", packId}, {"columnCount", 8}, {"rowCount", 8 + s}});
            const auto grid =
                db().insertOrFail ("sampleGrids", {{"sampleSessionId", session}, {"gridType", 0}});
            for (int p = 0; p < 64; ++p)
                db().insertOrFail ("samplePads", {{"sampleGridId", grid},
                                                  {"sampleTrackId", trackIds[(s * 64 + p) % tracks]},
                                                  {"columnNo", p % 8},
                                                  {"rowNo", p / 8},
                                                  {"playModeId", 1}});
        }
    }

    /** Removes the pack's rows and the extracted folder, keeping the media the library rows pointed at. */
    void forgetImport()
    {
        // An empty condition matches every row. Rows that refer to others go before those they
        // refer to: pads before grids, grids before sessions, sessions before packs. The pack
        // written by the rig goes too, so packId is of no use afterwards and an export has to come
        // first.
        db().deleteItems ("samplePads", {});
        db().deleteItems ("sampleGrids", {});
        db().deleteItems ("samplePackColumns", {});
        db().deleteItems ("sampleSessions", {});
        db().deleteItems ("samplePacks", {});
        db().deleteItems ("sampleTracks", {});
        samples::SamplesFolder::get().getChildFile ("Bench").deleteRecursively();
    }

    const int tracks;
    juce::File root;
    samples::LibraryEnvironment saved;
    const testing_support::StandInTools tools;
    // Declared before the collection, which is built with it, so that it also outlives it.
    torvane_engine::DeviceMapper mapper;
    std::unique_ptr<torvane_engine::Collection> collection;
    juce::int64 packId = -1;
    // The sum of the WAV files' sizes on disk, headers included.
    juce::int64 mediaBytes = 0;
};

void BM_ExportPackArchive (benchmark::State& state)
{
    ArchiveBenchRig rig;
    const auto archive = rig.root.getChildFile ("Bench.tvnl");
    for (auto _ : state)
    {
        torvane_engine::ImportRequest request;
        if (!torvane_engine::PackArchives::exportPackArchive (request, archive, rig.packId))
            state.SkipWithError ("the export failed");
    }
    // The rate counts the source media that went in, not the size of the archive that came out.
    state.SetBytesProcessed (state.iterations() * rig.mediaBytes);
    state.counters["archiveMiB"] = (double)archive.getSize() / (1024.0 * 1024.0);
}
BENCHMARK (BM_ExportPackArchive)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();

void BM_UnarchivePackBesideUnzip (benchmark::State& state)
{
    ArchiveBenchRig rig;
    const auto archive = rig.root.getChildFile ("Bench.tvnl");
    // Exported once, ahead of the loop, because forgetImport deletes the pack's rows in every
    // round.
    torvane_engine::ImportRequest exportRequest;
    if (!torvane_engine::PackArchives::exportPackArchive (exportRequest, archive, rig.packId))
    {
        state.SkipWithError ("the export failed");
        return;
    }

    double ours = 0.0, unzip = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Without this the import would meet the rows and the folder of the previous round, and
        // would no longer measure a first import.
        rig.forgetImport();
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        torvane_engine::ImportRequest request;
        if (!torvane_engine::PackArchives::unarchive (*rig.collection, request, archive, 4))
            state.SkipWithError ("the import failed");
        ours += juce::Time::getMillisecondCounterHiRes() - start;

        // unzip runs with the benchmark's clock stopped and is timed by hand, so the reported time
        // is that of the import alone, yet both see the same archive in the same round.
        state.PauseTiming();
        const auto folder = rig.root.getChildFile ("unzipped");
        // Removed first, so that unzip always creates its files anew and never replaces old ones.
        folder.deleteRecursively();
        const auto unzipStart = juce::Time::getMillisecondCounterHiRes();
        testing_support::runTool (
            {"unzip", "-o", "-q", archive.getFullPathName(), "-d", folder.getFullPathName()});
        unzip += juce::Time::getMillisecondCounterHiRes() - unzipStart;
        state.ResumeTiming();
    }
    state.SetBytesProcessed (state.iterations() * archive.getSize());
    // Counted after the last import, whose rows are still there: a complete one leaves 4 × 64 =
    // 256 pads.
    state.counters["pads"] = (double)rig.db().selectItems ("samplePads").size();
    // Both sums are in milliseconds, so 3000 against 1500 gives 2.0, meaning twice unzip's time. 0
    // stands for no measured unzip time.
    state.counters["unzipRatio"] = unzip > 0.0 ? ours / unzip : 0.0;
}
BENCHMARK (BM_UnarchivePackBesideUnzip)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();

/** The Session as a store download reaches it: the Collection to import through. */
class BenchImportSession : public torvane_engine::ImportSession
{
public:
    // Keeps only a reference, so the collection has to outlive the session.
    explicit BenchImportSession (torvane_engine::CollectionInterface& c) : collection (c)
    {
        setExistingInstance (this);
    }
    ~BenchImportSession() override { setExistingInstance (nullptr); }
    torvane_engine::CollectionInterface* getCollection() override { return &collection; }
    void setSamplePackId (juce::int64) override {}
    void loadImportedFiles (const torvane_engine::ImportRequest&, int, int, int,
                            juce::ThreadPoolJob*) override
    {
    }
    double getPackBpm() override { return 0.0; }
    torvane_engine::Video* getVideo() override { return nullptr; }

private:
    torvane_engine::CollectionInterface& collection;
};

/** Tells when the download's job has ended, installed or not. */
class InstallDoneRow : public torvane_engine::Store::StoreItemListener
{
public:
    void storeItemChanged (torvane_engine::Store&, const juce::String&, double value) override
    {
        // Other values are passed over, so a progress value such as 0.5 does not end the wait; 1.0
        // stands for installed and -1.0 for a failed job.
        if (value == 1.0 || value == -1.0)
            last = value;
    }
    // Atomic because the benchmark polls it while the job's notification may come from another
    // thread. 0.0 means that the job has not ended.
    std::atomic<double> last{0.0};
};

// Wall time in seconds, including the start of the tool's process.
double toolSeconds (const juce::StringArray& command)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    testing_support::runTool (command);
    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

void BM_StoreInstallsFiftyMegabytePack (benchmark::State& state)
{
    ArchiveBenchRig rig (25);
    const auto archive = rig.root.getChildFile ("Big.zip");
    torvane_engine::ImportRequest exportRequest;
    if (!torvane_engine::PackArchives::exportPackArchive (exportRequest, archive, rig.packId))
    {
        state.SkipWithError ("the export failed");
        return;
    }
    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);

    testing_support::LoopbackHttpServer server;
    // The path has to agree with the listing below: the store asks for the archive of the item
    // titled "Big", and curl later fetches the same address.
    server.addFile ("quellon/inapp/pack/Big/Big.zip", bytes);
    const juce::String listing (
        "{\"inapp\": [{\"type\": \"pack\", \"title\": \"Big\", \"inapplink\": \"big\"}]}");
    server.addFile ("quellon/inapp/inapplist_desktop.json",
                    juce::MemoryBlock (listing.toRawUTF8(), listing.getNumBytesAsUTF8()));

    // Must exist before an install begins, since the download finds the collection through the
    // current session.
    BenchImportSession session (*rig.collection);
    auto environment = torvane_engine::Store::defaultEnvironment();
    environment.serverAddress = server.url ({}).trimCharactersAtEnd ("/");
    environment.modifierKeysDown = [] { return true; };
    environment.showDownloadsCancelled = [] {};
    torvane_engine::Store store (std::move (environment));
    InstallDoneRow row;
    store.addItemListener (&row);
    // The list is loaded in the background, so this waits for it in steps of 10 ms, for 5 s at
    // most; a click needs the item to be known.
    for (int i = 0; i < 500 && !store.getInapplist().isLoaded(); ++i)
        juce::Thread::sleep (10);

    double ours = 0.0, theirs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        rig.forgetImport();
        // forgetImport removes the folder named "Bench", but an install from this store lands in
        // "Big".
        samples::SamplesFolder::get().getChildFile ("Big").deleteRecursively();
        // Has to be reset before the click: the 1.0 of the previous round would end the wait below
        // at once.
        row.last = 0.0;
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        store.packButtonClicked ("big");
        // Polling every millisecond adds about that much to the measured time, which is little
        // beside an install.
        while (row.last.load() == 0.0)
            juce::Thread::sleep (1);
        ours += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        if (row.last.load() != 1.0)
            state.SkipWithError ("the pack was not installed");

        state.PauseTiming();
        // The end value tells the outcome, not that the job has left the store. Waiting until none
        // is counted keeps a finishing job out of curl's and unzip's time and out of the next
        // round's clean-up.
        while (store.getNumJobs() > 0)
            juce::Thread::sleep (1);
        const auto fetched = rig.root.getChildFile ("curl.zip");
        const auto folder = rig.root.getChildFile ("curl");
        folder.deleteRecursively();
        // Download and extraction are added up, as the store's time covers both along with the
        // import into the library.
        theirs += toolSeconds (
            {"curl", "-s", "-o", fetched.getFullPathName(), server.url ("quellon/inapp/pack/Big/Big.zip")});
        theirs +=
            toolSeconds ({"unzip", "-o", "-q", fetched.getFullPathName(), "-d", folder.getFullPathName()});
        state.ResumeTiming();
    }
    state.counters["archiveMiB"] = (double)bytes.getSize() / (1024.0 * 1024.0);
    state.counters["curlUnzipRatio"] = theirs > 0.0 ? ours / theirs : 0.0;
    // The row is declared after the store and so is destroyed before it; it has to be taken off
    // the list first, or the store would keep a dangling pointer.
    store.removeItemListener (&row);
}
// Real time is needed because the install runs in a job while this thread mostly sleeps, so its
// processor time would show next to nothing.
BENCHMARK (BM_StoreInstallsFiftyMegabytePack)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

} // namespace pack_archive_bench
