// The media analysis of one file, and the folder walk per entry with readers that only record.

#include "packs/Collection.h"
#include "packs/ImportAnalyser.h"

#include "engine/core/DeviceMapper.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/import/ImportSession.h"
#include "engine/session/Video.h"
#include "library/LibraryEnvironment.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{

/** A folder of its own under the temporary folder, removed at the end. */
struct BenchFolder
{
    BenchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("selkirt-import-bench", {}))
    {
        folder.createDirectory();
    }
    ~BenchFolder() { folder.deleteRecursively(); }
    juce::File folder;
};

// Writes whole seconds of 16-bit stereo silence, one block of 44100 frames per second; a fraction
// is dropped, so 2.5 gives 2 seconds. The writer owns the stream, and its destruction on return
// completes the header before a caller opens the file.
juce::File writeBenchWav (const juce::File& file, double seconds)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
    juce::AudioBuffer<float> buffer (2, 44100);
    buffer.clear();
    for (int i = 0; i < static_cast<int> (seconds); ++i)
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}

/** A WAV whose header announces 2 GiB of 16-bit stereo frames, with only the header on disk. */
juce::File writeHugeHeaderWav (const juce::File& file)
{
    // 0x80000000 bytes at 4 bytes a frame are 536,870,912 frames, a little over 3 hours 22 minutes
    // at 44.1 kHz. The value does not fit a positive int, but the casts below keep its bits, which
    // is all the header needs.
    const juce::uint32 dataBytes = 0x80000000u;
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: the header takes 44 bytes, hence 36 plus the data.
    out.writeInt (static_cast<int> (dataBytes + 36));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (2);
    out.writeInt (44100);
    out.writeInt (44100 * 4);
    out.writeShort (4);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt (static_cast<int> (dataBytes));
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

// Hands out a blank image of fixed size, so no video decoding enters the measured time.
class BenchVideo : public torvane_engine::Video
{
public:
    juce::Image extractImage (const juce::File&, double) override
    {
        return juce::Image (juce::Image::RGB, 64, 48, true);
    }
};

class BenchSession : public torvane_engine::ImportSession
{
public:
    BenchSession() { setExistingInstance (this); }
    ~BenchSession() override { setExistingInstance (nullptr); }
    torvane_engine::CollectionInterface* getCollection() override { return nullptr; }
    void setSamplePackId (juce::int64) override {}
    void loadImportedFiles (const torvane_engine::ImportRequest&, int, int, int,
                            juce::ThreadPoolJob*) override
    {
    }
    double getPackBpm() override { return 0.0; }
    torvane_engine::Video* getVideo() override { return &video; }
    BenchVideo video;
};

/** Sets the edition for the benchmark's run. */
struct BenchEdition
{
    // The whole environment is copied before the body replaces the feature test, and the
    // destructor puts the copy back. Later changes to the environment within the same scope are
    // undone with it.
    explicit BenchEdition (bool video) : saved (samples::LibraryEnvironment::get())
    {
        samples::LibraryEnvironment::get().featureEnabled = [video] (const juce::String& name)
        { return video && name == "Selkirt"; };
    }
    ~BenchEdition() { samples::LibraryEnvironment::get() = saved; }
    samples::LibraryEnvironment saved;
};

// The edition and session must stand before the first analysis and outlive the last one, so they
// are locals declared ahead of the loop.
void analyseFile (benchmark::State& state, const juce::File& file, bool video)
{
    const BenchEdition edition (video);
    const BenchSession session;
    torvane_engine::MediaReaderFactory factory;
    // Emptying the list first leaves exactly JUCE's basic formats and avoids registering one
    // twice.
    factory.getFormatManager().clearFormats();
    factory.getFormatManager().registerBasicFormats();

    for (auto _ : state)
    {
        // A new analyser in each round keeps results of an earlier round from being reused; the
        // factory is shared, so its setup is not timed.
        torvane_engine::ImportAnalyser analyser (file.getFullPathName(), &factory);
        benchmark::DoNotOptimize (analyser.analyse());
    }
}

void BM_AnalyseTenSecondWav (benchmark::State& state)
{
    const BenchFolder folder;
    analyseFile (state, writeBenchWav (folder.folder.getChildFile ("ten.wav"), 10.0), false);
}
BENCHMARK (BM_AnalyseTenSecondWav)->Unit (benchmark::kMicrosecond);

void BM_AnalyseTwoGibHeaderWav (benchmark::State& state)
{
    const BenchFolder folder;
    analyseFile (state, writeHugeHeaderWav (folder.folder.getChildFile ("huge.wav")), false);
}
BENCHMARK (BM_AnalyseTwoGibHeaderWav)->Unit (benchmark::kMicrosecond);

void BM_AnalysePicture (benchmark::State& state)
{
    const BenchFolder folder;
    const auto file = folder.folder.getChildFile ("still.png");
    juce::PNGImageFormat png;
    {
        // The inner scope closes the stream, so the picture is complete on disk before the
        // analysis opens it.
        juce::FileOutputStream out (file);
        png.writeImageToStream (juce::Image (juce::Image::RGB, 64, 48, true), out);
    }
    analyseFile (state, file, true);
}
BENCHMARK (BM_AnalysePicture)->Unit (benchmark::kMicrosecond);

/** The walk over a folder of 10,000 media files, documents and other files; µs per entry. */
void BM_WalkTenThousandEntries (benchmark::State& state)
{
    // Declared first and so destroyed last: the environment, including the dataFolder set below,
    // is restored after the collection has gone.
    const BenchEdition edition (false);
    const BenchFolder folder;
    constexpr int entries = 10000;
    for (int i = 0; i < entries; ++i)
    {
        // Of every ten entries one is ".txt", one ".tvnl" and eight ".wav", which makes 1000, 1000
        // and 8000 files.
        const auto extension = i % 10 == 0 ? ".txt" : (i % 10 == 1 ? ".tvnl" : ".wav");
        folder.folder.getChildFile ("entry" + juce::String (i) + extension).replaceWithText ("x");
    }

    std::atomic<juce::int64> calls{0};
    torvane_engine::ImportReaders readers;
    // The count doubles as the returned track id, so each call reports a fresh positive id, as a
    // successful import would. No file is read and no row is written here, which leaves the cost
    // of the walk.
    readers.importMediaFile = [&calls] (torvane_engine::ImportRequest&, const juce::File&)
    { return ++calls; };
    readers.unarchive =
        [&calls] (torvane_engine::Collection&, torvane_engine::ImportRequest&, const juce::File&, int)
    {
        ++calls;
        return true;
    };
    // The lambda holds its own copy of the path, so it does not depend on the folder object.
    samples::LibraryEnvironment::get().dataFolder = [data = folder.folder]
    { return data.getChildFile ("data"); };
    torvane_engine::DeviceMapper mapper;
    torvane_engine::Collection collection (mapper, readers);

    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // A fresh request per round starts with empty lists, so paths noted in one walk cannot
        // affect the next.
        torvane_engine::ImportRequest request;
        collection.importDirectory (folder.folder, request);
        benchmark::DoNotOptimize (request.imported.size());
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }

    // Seconds become microseconds per entry: 0.5 s over 5 rounds of 10,000 entries gives 10 µs.
    state.counters["usPerEntry"] = seconds * 1.0e6 / (static_cast<double> (state.iterations()) * entries);
}
BENCHMARK (BM_WalkTenThousandEntries)->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace
