// Sample memory: loading a 60 s stereo WAV take into memory at equal rates and converted from 44.1 to
// 48 kHz (samples per second), and writing it to WAV and FLAC on the writing thread; each beside sox
// doing the same from the same file (counter "vs_sox": sox's time over ours, above 1 when we are faster).

#include "audio/SampleMemoryReadWriterFromReader.h"
#include "audio/tests/support/AudioTestReaders.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace sample_memory_bench
{

constexpr juce::int64 kTakeLength = 60 * 44100;

/** The take and JUCE for one benchmark. Not kept in a static: its initialiser would end after JUCE's list of
    objects deleted at shut-down (a static made later, by the first such object), and deleting through the
    ended list crashed the program at exit. */
struct Fixture
{
    Fixture()
    {
        folder.createDirectory();
        audio_test::writeTestWav (take(), kTakeLength, 2);
        formats.registerBasicFormats();
    }

    ~Fixture() { folder.deleteRecursively(); }

    juce::File take() const { return folder.getChildFile ("take.wav"); }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("selkirt-sample-memory-bench-" + juce::String (juce::Random().nextInt64()));
    juce::AudioFormatManager formats;
};

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Seconds sox takes for the arguments (after "sox"), or 0 when it fails. */
double soxSeconds (const juce::StringArray& arguments)
{
    juce::StringArray command ("sox");
    command.addArray (arguments);
    const auto start = std::chrono::steady_clock::now();
    if (!testing_support::runTool (command))
        return 0.0;

    return secondsSince (start);
}

std::unique_ptr<brio::SampleMemoryReadWriterFromReader> loadTake (Fixture& fixture, double targetRate)
{
    auto memory = std::make_unique<brio::SampleMemoryReadWriterFromReader> (
        fixture.formats.createReaderFor (fixture.take()), 0, static_cast<int> (kTakeLength), 0, targetRate);

    while (memory->getNumLoaded() < memory->lengthInSamples)
        juce::Thread::sleep (1);

    return memory;
}

void BM_LoadIntoSampleMemory (benchmark::State& state)
{
    Fixture fixture;
    const double targetRate = static_cast<double> (state.range (0));
    const auto take = fixture.take().getFullPathName();
    const auto converted = fixture.folder.getChildFile ("sox-out.wav").getFullPathName();
    double ours = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto memory = loadTake (fixture, targetRate);
        const double seconds = secondsSince (start);
        ours += seconds;
        state.SetIterationTime (seconds);
    }

    const juce::StringArray soxArguments =
        targetRate == 44100.0 ? juce::StringArray{take, converted}
                              : juce::StringArray{take, "-r", juce::String (targetRate), converted};
    const double sox = soxSeconds (soxArguments);
    state.SetItemsProcessed (state.iterations() * kTakeLength);
    state.counters["vs_sox"] = ours > 0.0 ? sox / (ours / static_cast<double> (state.iterations())) : 0.0;
}

struct Done
{
    std::atomic<bool> finished{false};
    static void callback (void* self, brio::SampleMemoryReadWriter*, const juce::String&)
    {
        static_cast<Done*> (self)->finished = true;
    }
};

void BM_WriteSixtySecondTake (benchmark::State& state, const char* format, const char* extension)
{
    Fixture fixture;
    auto memory = loadTake (fixture, 44100.0);
    const auto out = fixture.folder.getChildFile (juce::String ("ours.") + extension);
    double ours = 0.0;

    for (auto _ : state)
    {
        out.deleteFile();
        Done done;
        const auto start = std::chrono::steady_clock::now();

        if (!memory->writeTo (new juce::FileOutputStream (out), format, 2, 16, &Done::callback, 44100.0,
                              &done))
        {
            state.SkipWithError ("the write did not start");
            return;
        }

        while (!done.finished.load() || memory->isWriting())
            juce::Thread::sleep (1);

        const double seconds = secondsSince (start);
        ours += seconds;
        state.SetIterationTime (seconds);
    }

    const auto soxOut = fixture.folder.getChildFile (juce::String ("sox.") + extension).getFullPathName();
    const double sox = soxSeconds ({fixture.take().getFullPathName(), "-b", "16", soxOut});
    state.SetItemsProcessed (state.iterations() * kTakeLength);
    state.counters["vs_sox"] = ours > 0.0 ? sox / (ours / static_cast<double> (state.iterations())) : 0.0;
}

BENCHMARK (BM_LoadIntoSampleMemory)
    ->Arg (44100)
    ->Arg (48000)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);
BENCHMARK_CAPTURE (BM_WriteSixtySecondTake, wav, "wav", "wav")
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);
BENCHMARK_CAPTURE (BM_WriteSixtySecondTake, flac, "flac", "flac")
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);

} // namespace sample_memory_bench
