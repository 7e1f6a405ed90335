// Reading a sessions-form pack into a fresh library, and loose WAV files imported one after another.

#include "packs/DocumentJson.h"
#include "packs/LibraryTransaction.h"
#include "packs/PackDocumentReader.h"
#include "packs/TrackImport.h"

#include "engine/graph/MediaReaderFactory.h"
#include "engine/import/ImportRequest.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

namespace pack_read_bench
{

/** A data folder and a document folder of their own, the library environment pointed at the first. */
struct ReadBenchFolders
{
    // The member order matters here: saved copies the shared environment before the body replaces
    // its hooks, and the destructor puts that copy back. getNonexistentChildFile picks an unused
    // name, so a folder left by an earlier run is not reused.
    ReadBenchFolders()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("selkirt-pack-read-bench", {})),
          saved (samples::LibraryEnvironment::get())
    {
        root.getChildFile ("data").createDirectory();
        const auto data = root.getChildFile ("data");
        auto& environment = samples::LibraryEnvironment::get();
        // The lambda holds its own copy of the path, so it stays valid wherever the environment is
        // copied or called.
        environment.dataFolder = [data] { return data; };
        environment.featureEnabled = [] (const juce::String&) { return false; };
        environment.saveSettings = [] {};
    }

    ~ReadBenchFolders()
    {
        // The library and the reader factory go first, while the environment still points at this
        // folder; deleting the folder comes last because the database file lies under it.
        samples::Collection::deleteInstance();
        torvane_engine::MediaReaderFactory::deleteInstance();
        samples::LibraryEnvironment::get() = saved;
        root.deleteRecursively();
    }

    /** Deletes the library and opens a new one. */
    void freshLibrary()
    {
        // The old instance must be gone before its data folder is deleted, and the empty folder
        // must exist before the new database is opened in it.
        samples::Collection::deleteInstance();
        root.getChildFile ("data").deleteRecursively();
        root.getChildFile ("data").createDirectory();
        samples::Collection::getInstance()->openDatabase();
    }

    juce::File root;
    samples::LibraryEnvironment saved;
};

// Writes silence as 16-bit mono at 8 kHz, so 1.0 second is 8000 frames or about 16,000 bytes of
// samples. The writer owns the stream, and the file is complete once the writer is destroyed on
// return.
void writeReadBenchWav (const juce::File& file, double seconds)
{
    file.getParentDirectory().createDirectory();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 8000.0, 1, 16, {}, 0));
    juce::AudioBuffer<float> buffer (1, (int)(seconds * 8000.0));
    buffer.clear();
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

/** A pack of four 8 × 8 sessions whose 64 pads each name one of 100 tracks. */
juce::File writeBenchPack (const juce::File& folder)
{
    // The first WAV also creates the pack folder as the parent of "samples", which the JSON files
    // written further down rely on.
    for (int t = 0; t < 100; ++t)
    {
        const auto name = "t" + juce::String (t) + ".wav";
        writeReadBenchWav (folder.getChildFile ("samples/" + name), 1.0);
        folder.getChildFile ("samples/t" + juce::String (t) + ".json")
            .replaceWithText ("{\"name\": \"" + name +
                              "\", \"attack\": 0, \"duration\": 1, \"mediaTypeId\": 1}");
    }
    juce::StringArray sessions;
    for (int s = 0; s < 4; ++s)
    {
        juce::String pads;
        for (int p = 0; p < 64; ++p)
            pads << (p > 0 ? "," : "") << "{\"col\": " << (p % 8) << ", \"line\": " << (p / 8)
                 << ", \"sampleName\": \"t" << ((s * 64 + p) % 100) << ".wav\"}";
        // The session number goes into the file name, "5x8.json" to "8x8.json", so the four files
        // do not overwrite one another.
        const auto name = juce::String (s + 5) + "x8.json";
        folder.getChildFile (name).replaceWithText ("{\"column_number\": " + juce::String (s + 5) +
                                                    ", \"row_number\": 8, \"grids\": [{\"grid_type\": 0, "
                                                    "\"pads\": [" +
                                                    pads + "]}]}");
        sessions.add ("\"" + name + "\"");
    }
    const auto pack = folder.getChildFile ("Bench.json");
    pack.replaceWithText ("{\"name\": \"Bench\", \"sessions\": [" + sessions.joinIntoString (",") + "]}");
    return pack;
}

void BM_ReadSessionsFormPack (benchmark::State& state)
{
    ReadBenchFolders folders;
    const auto pack = writeBenchPack (folders.root.getChildFile ("pack"));
    for (auto _ : state)
    {
        // Rebuilding the library is left out of the time, but each pass needs it: otherwise the
        // second would read the pack into a library that already holds it.
        state.PauseTiming();
        folders.freshLibrary();
        state.ResumeTiming();
        torvane_engine::ImportRequest request;
        {
            // The inner scope ends the transaction inside the timed part, so its closing work
            // counts along with parsing and importing.
            const torvane_engine::LibraryTransaction transaction;
            benchmark::DoNotOptimize (torvane_engine::PackDocumentReader::importDocument (
                request, torvane_engine::DocumentJson::readObject (pack), pack));
        }
    }
}
BENCHMARK (BM_ReadSessionsFormPack)->Unit (benchmark::kMillisecond)->Iterations (5);

void BM_ImportLooseWavs (benchmark::State& state)
{
    ReadBenchFolders folders;
    const auto folder = folders.root.getChildFile ("loose");
    juce::Array<juce::File> files;
    for (int i = 0; i < 200; ++i)
    {
        files.add (folder.getChildFile ("w" + juce::String (i) + ".wav"));
        writeReadBenchWav (files.getLast(), 2.0);
    }
    juce::int64 imported = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        folders.freshLibrary();
        state.ResumeTiming();
        torvane_engine::ImportRequest request;
        for (const auto& file : files)
        {
            // One transaction per file, so a pass opens and closes 200 of them, where the pack
            // benchmark above uses a single one for everything.
            const torvane_engine::LibraryTransaction transaction;
            benchmark::DoNotOptimize (torvane_engine::TrackImport::importMediaFile (request, file));
        }
        imported += files.size();
    }
    // The total covers all passes, 3 × 200 = 600 files, from which the benchmark library reports
    // files per second.
    state.SetItemsProcessed (imported);
}
BENCHMARK (BM_ImportLooseWavs)->Unit (benchmark::kMillisecond)->Iterations (3);

} // namespace pack_read_bench
