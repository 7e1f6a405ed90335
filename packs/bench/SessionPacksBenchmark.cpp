// Making packs current on the full audio edition's Session over a real library file: two 10 × 10 packs
// with 100 pad rows each (every pad on a short WAV file of its own), made current in turn; and a new
// 10 × 10 user pack ("NewSamplePack"), created and loaded. The library lives in a temporary folder.

#include "packs/bench/support/SessionBenchWorld.h"
#include "library/Collection.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace session_packs_benchmark
{

/** A library folder, a control centre, the full audio edition's Session and two filled packs. */
struct PacksWorld : engine_bench::SessionBenchWorld
{
    PacksWorld() : SessionBenchWorld ("session-packs-bench")
    {
        session = build();
        packs[0] = insertFilledPack ("First");
        packs[1] = insertFilledPack ("Second");
    }

    // The Session is released here because the base destructor, which runs afterwards, closes the
    // library and deletes the folder the Session works on.
    ~PacksWorld() { session.reset(); }

    // Writes 4410 silent frames at 44.1 kHz, a tenth of a second. The writer is destroyed as the
    // method returns, which completes the file before the caller stores its path.
    juce::File writeWav (const juce::String& name) const
    {
        const auto file = folder.getChildFile (name + ".wav");
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> silence (1, 4410);
        silence.clear();
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
        return file;
    }

    // Inserts parents before children, since each returned id is the key the next rows refer to.
    // One call adds 214 rows (one pack, one session, two grids, ten columns, 100 tracks and 100
    // pads) and writes 100 WAV files.
    juce::int64 insertFilledPack (const juce::String& name)
    {
        auto& db = *samples::Collection::getInstance()->getDatabase();
        const auto pack = db.insertOrFail ("samplePacks", {{"name", name}, {"bpm", 120.0}});
        const auto sessionId = db.insertOrFail (
            "sampleSessions",
            {{"samplePackId", pack}, {"isDefault", 1}, {"rowCount", 10}, {"columnCount", 10}});
        // Only this grid's id is kept, as all the pads belong to it; the gridType 1 grid below is
        // left without pads.
        const auto grid = db.insertOrFail ("sampleGrids", {{"gridType", 0}, {"sampleSessionId", sessionId}});
        db.insertOrFail ("sampleGrids", {{"gridType", 1}, {"sampleSessionId", sessionId}});
        for (int c = 0; c < 10; ++c)
        {
            db.insertOrFail ("samplePackColumns", {{"sampleSessionId", sessionId}, {"columnNo", c}});
            for (int r = 0; r < 10; ++r)
            {
                // The pack name leads the file name, as in "First-3-7.wav" for column 3, row 7, so
                // the two packs never share a file.
                const auto file = writeWav (name + "-" + juce::String (c) + "-" + juce::String (r));
                const auto track =
                    db.insertOrFail ("sampleTracks", {{"name", file.getFileNameWithoutExtension()},
                                                      {"filePath", file.getFullPathName()}});
                db.insertOrFail ("samplePads", {{"sampleTrackId", track},
                                                {"sampleGridId", grid},
                                                {"columnNo", c},
                                                {"rowNo", r},
                                                {"playModeId", 1}});
            }
        }
        return pack;
    }

    std::unique_ptr<torvane_engine::Session> session;
    juce::int64 packs[2]{-1, -1};
};

void BM_MakeFilledPackCurrent (benchmark::State& state)
{
    // Building the world writes 200 WAV files and fills both packs; it stands before the loop so
    // that none of this is timed.
    PacksWorld world;
    int next = 0;
    for (auto _ : state)
    {
        world.session->setSamplePackId (world.packs[next]);
        // Flips between 0 and 1, so every pass asks for the pack that was not made current last.
        // Over 40 passes each pack gets 20 turns.
        next = 1 - next;
        benchmark::DoNotOptimize (world.session->getPackRowId());
    }
    state.counters["pads"] = 100;
}
BENCHMARK (BM_MakeFilledPackCurrent)->Unit (benchmark::kMillisecond)->Iterations (40);

void BM_CreateUserPack (benchmark::State& state)
{
    PacksWorld world;
    // The library is not reset between passes, so each call works with whatever the earlier ones
    // left there, under the same name "Bench".
    for (auto _ : state)
    {
        world.session->createUserPack (R"({"columnCount":10,"rowCount":10,"name":"Bench"})");
        benchmark::DoNotOptimize (world.session->getPackRowId());
    }
}
BENCHMARK (BM_CreateUserPack)->Unit (benchmark::kMillisecond)->Iterations (40);

} // namespace session_packs_benchmark
