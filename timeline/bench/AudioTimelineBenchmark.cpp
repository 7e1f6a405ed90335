// Time to a complete waveform: a 5-minute stereo 16-bit WAV at 44,100 Hz read by the thumbnail of an
// audio timeline from the hand-over until the thumbnail holds every sample, then the image rendered at
// 800 x 200. Wall time of the whole load.

#include "timeline/tests/support/TimelineTestReaders.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace audio_timeline_benchmark
{

/** A 5-minute stereo WAV of a slow sweep in a temporary file, written once. */
const juce::File& fiveMinuteWav()
{
    static juce::TemporaryFile file (".wav");
    static const bool written = []
    {
        auto stream = file.getFile().createOutputStream();
        if (stream == nullptr)
            return false;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        constexpr int kChunk = 44100;
        juce::AudioBuffer<float> buffer (2, kChunk);
        for (int second = 0; second < 300; ++second)
        {
            for (int i = 0; i < kChunk; ++i)
            {
                const auto t = (double)(second * kChunk + i) / 44100.0;
                const auto v =
                    (float)(0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + t) * t));
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, -v);
            }
            writer->writeFromAudioSampleBuffer (buffer, 0, kChunk);
        }
        return true;
    }();
    juce::ignoreUnused (written);
    return file.getFile();
}

void BM_TimeToCompleteWaveformOfFiveMinuteWav (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning;
    const auto& file = fiveMinuteWav();
    juce::WavAudioFormat wav;

    for (auto _ : state)
    {
        timeline_test::OwningTimeline timeline;
        timeline.setSize (800, 200);
        timeline.handOver (wav.createReaderFor (file.createInputStream().release(), true));
        timeline.handleUpdateNowIfNeeded();
        while (!timeline.isThumbnailComplete())
            juce::Thread::yield();
        juce::Image image (juce::Image::ARGB, 800, 200, true);
        juce::Graphics g (image);
        timeline.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (100, 100));
    }
}
BENCHMARK (BM_TimeToCompleteWaveformOfFiveMinuteWav)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations (5);

} // namespace audio_timeline_benchmark
