// Worst audio-block time of a buffering source whose media is slow to read: the audio thread must only
// copy from memory, so a source that sleeps in every read must not show in the block times.

#include "audio/BidirectionalBufferingAudioSource.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

/** Samples equal to their positions, delivered slowly: every read sleeps first, like a disk that stalls. */
class SleepingPositionSource : public juce::PositionableAudioSource
{
public:
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        juce::Thread::sleep (5);
        const auto start = position.load();
        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
        {
            auto* samples = info.buffer->getWritePointer (channel, info.startSample);
            for (int i = 0; i < info.numSamples; ++i)
                samples[i] = (float)(start + i);
        }
        position = start + info.numSamples;
    }

    void setNextReadPosition (juce::int64 newPosition) override { position = newPosition; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return 100000000; }
    bool isLooping() const override { return false; }

private:
    std::atomic<juce::int64> position{0};
};

void BM_BufferingWorstBlockWithSlowSource (benchmark::State& state)
{
    constexpr int blocks = 10000;
    const auto blockSize = (int)state.range (0);
    SleepingPositionSource media;
    brio::BidirectionalBufferingAudioSource buffering (&media, false, 2, 65536);
    buffering.prepareToPlay (blockSize, 44100.0);
    juce::AudioBuffer<float> block (2, blockSize);

    double worstMicroseconds = 0.0;
    double totalMicroseconds = 0.0;
    int silentBlocks = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < blocks; ++i)
        {
            // Every 500th block jumps far away, as a cue point would, so the window empties and refills.
            if (i % 500 == 0)
                buffering.setNextReadPosition ((juce::int64) (i / 500) * 1000000);

            const auto started = std::chrono::steady_clock::now();
            buffering.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            const auto took =
                std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - started);
            worstMicroseconds = std::max (worstMicroseconds, took.count());
            totalMicroseconds += took.count();
            silentBlocks += block.getMagnitude (0, blockSize) == 0.0f ? 1 : 0;

            // Blocks come every 100 us, several times faster than real time but slow enough for the
            // window to hold sound for part of the run while the source lags behind.
            while (std::chrono::steady_clock::now() - started < std::chrono::microseconds (100))
            {
            }
        }
    }

    state.counters["worstBlockUs"] = worstMicroseconds;
    state.counters["silentBlocks"] = silentBlocks;
    state.counters["meanBlockUs"] = totalMicroseconds / ((double)blocks * (double)state.iterations());
    buffering.releaseResources();
}

} // namespace

BENCHMARK (BM_BufferingWorstBlockWithSlowSource)
    ->Arg (256)
    ->Arg (512)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
