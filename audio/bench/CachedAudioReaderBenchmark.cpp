// Reading cached media from memory, as the audio thread does: the copy-out rate of a cached reader
// (16-bit samples converted to float) and the cost of one 512-frame read, directly and through the
// shared media reader the engine plays.

#include "audio/CachedAudioReader.h"
#include "audio/ExtendedCachedAudioFormatReader.h"
#include "audio/tests/support/AudioTestReaders.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr juce::int64 kCachedBenchLength = 1 << 22; // about 95 s of stereo at 44.1 kHz

/** A fully loaded shared reader over the test signal, made once. */
brio::ExtendedCachedAudioFormatReader& loadedSharedReader()
{
    static std::unique_ptr<brio::ExtendedCachedAudioFormatReader> reader = []
    {
        auto r = std::make_unique<brio::ExtendedCachedAudioFormatReader> (
            new audio_test::TestSignalReader (kCachedBenchLength, 2), -1);

        while (r->getCachedReader()->getLoaded() < kCachedBenchLength)
            juce::Thread::sleep (1);

        return r;
    }();

    return *reader;
}

void BM_CachedReaderCopyOut (benchmark::State& state)
{
    auto& cached = *loadedSharedReader().getCachedReader();
    const auto frames = static_cast<int> (state.range (0));
    juce::AudioBuffer<float> out (2, frames);
    juce::int64 position = 0;

    for (auto _ : state)
    {
        cached.read (&out, 0, frames, position, true, true);
        benchmark::DoNotOptimize (out.getReadPointer (1)[frames - 1]);
        position = (position + frames) % (kCachedBenchLength - frames);
    }

    // Bytes of float output written: the rate shows as bytes_per_second.
    state.SetBytesProcessed (state.iterations() * frames * 2 * static_cast<int64_t> (sizeof (float)));
}
BENCHMARK (BM_CachedReaderCopyOut)->Arg (512)->Arg (65536);

void BM_CachedReaderRead512 (benchmark::State& state)
{
    auto& cached = *loadedSharedReader().getCachedReader();
    juce::AudioBuffer<float> out (2, 512);
    juce::int64 position = 0;

    for (auto _ : state)
    {
        cached.read (&out, 0, 512, position, true, true);
        benchmark::DoNotOptimize (out.getReadPointer (0)[0]);
        position = (position + 7919) % (kCachedBenchLength - 512);
    }
}
BENCHMARK (BM_CachedReaderRead512);

void BM_SharedCachedReaderRead512 (benchmark::State& state)
{
    auto& shared = loadedSharedReader();
    juce::AudioBuffer<float> out (2, 512);
    juce::int64 position = 0;

    for (auto _ : state)
    {
        shared.read (&out, 0, 512, position, true, true);
        benchmark::DoNotOptimize (out.getReadPointer (0)[0]);
        position = (position + 7919) % (kCachedBenchLength - 512);
    }
}
BENCHMARK (BM_SharedCachedReaderRead512);

} // namespace
