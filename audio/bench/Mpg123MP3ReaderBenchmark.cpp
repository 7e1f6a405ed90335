// MP3 decoding speed as a multiple of real time: the committed two-second stereo fixture decoded whole,
// in the 65,536-sample chunks the cached loader uses.

#include "audio/MP3AudioFormatMPG123.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// Loads the MP3 into memory and opens one reader on it before timing starts, then decodes it from
// frame 0 to the end in each iteration, so the figure holds decoding and the jump back to the
// start but no disk access.
void BM_Mpg123DecodeWholeFile (benchmark::State& state)
{
    juce::MemoryBlock bytes;
    juce::File (SELKIRT_AUDIO_BENCH_DATA_DIR).getChildFile ("sine-440-stereo.mp3").loadFileAsData (bytes);

    brio::MP3AudioFormatMPG123 format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (bytes, true), true));

    if (reader == nullptr)
    {
        state.SkipWithError ("the fixture did not open");
        return;
    }

    constexpr int chunk = 65536;
    // Always a whole chunk long, since the last read asks for 65,536 frames even when fewer
    // remain.
    juce::AudioBuffer<float> out (2, chunk);
    const auto length = reader->lengthInSamples;

    for (auto _ : state)
        for (juce::int64 at = 0; at < length; at += chunk)
        {
            reader->read (&out, 0, chunk, at, true, true);
            benchmark::DoNotOptimize (out.getReadPointer (0)[0]);
        }

    const double audioSeconds = static_cast<double> (length) / reader->sampleRate;
    // kIsRate divides the total by the elapsed time: 100 passes over 2 seconds of audio in 0.5
    // seconds give 400.
    state.counters["xRealTime"] = benchmark::Counter (audioSeconds * static_cast<double> (state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK (BM_Mpg123DecodeWholeFile)->Unit (benchmark::kMillisecond);

} // namespace
