// Writing a full 20-second stereo take at 44.1 kHz as the sample recorder does when a recording ends (the
// take's buffer read through the memory writer into a 16-bit WAV on its writing thread), against sox
// converting the same take, stored as a 32-bit float WAV, into a 16-bit WAV in the same run. Wall time
// from the start of the write to the completion callback; sox's includes its process start.

#include "audio/SampleMemoryReadWriterFromReader.h"
#include "engine/graph/AudioBufferReader.h"
#include "engine/graph/RecordSampleAudioProcessor.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace take_write_benchmark
{

constexpr double kTakeRate = 44100.0;
constexpr int kTakeFrames = (int)(kTakeRate * torvane_engine::RecordSampleAudioProcessor::kMaxTakeMs / 1000);

/** A take-sized stereo buffer of two tones, made once. */
juce::AudioBuffer<float>& takeBuffer()
{
    static juce::AudioBuffer<float> buffer = []
    {
        juce::AudioBuffer<float> b (2, kTakeFrames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kTakeFrames; ++i)
                b.setSample (c, i,
                             (float)(0.4 * std::sin (2.0 * M_PI * (220.0 + 110.0 * c) * i / kTakeRate)));
        return b;
    }();
    return buffer;
}

/** A temporary folder of this run, removed at exit. */
const juce::File& takeFolder()
{
    struct Folder
    {
        Folder() { file.createDirectory(); }
        ~Folder() { file.deleteRecursively(); }
        const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("selkirt-take-bench", "");
    };
    static const Folder folder;
    return folder.file;
}

void writeDone (void* userData, brio::SampleMemoryReadWriter*, const juce::String&)
{
    static_cast<std::atomic<bool>*> (userData)->store (true);
}

void BM_RecorderWritesATwentySecondTake (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning; // the writer's loading steps run on the message thread
    const auto file = takeFolder().getChildFile ("take.wav");
    int failures = 0;
    for (auto _ : state)
    {
        auto writer = std::make_unique<brio::SampleMemoryReadWriterFromReader> (
            new torvane_engine::AudioBufferReader (&takeBuffer(), kTakeRate), 0, kTakeFrames, 0, kTakeRate);
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::atomic<bool> done{false};
        if (!writer->writeTo (stream.get(), "wav", 2, 16, &writeDone, kTakeRate, &done))
        {
            ++failures;
            continue;
        }
        stream.release(); // the writer's now
        const auto deadline = juce::Time::getMillisecondCounter() + 30000;
        while (!done.load() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        failures += done.load() ? 0 : 1;
        writer.reset();
    }
    state.counters["failures"] = failures;
    state.counters["wav_bytes"] = (double)file.getSize();
}

void BM_SoxConvertsTheSameFloatTake (benchmark::State& state)
{
    const auto source = takeFolder().getChildFile ("take-float.wav");
    if (!source.existsAsFile())
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (source), kTakeRate, 2, 32, {}, 0));
        if (writer == nullptr || !writer->writeFromAudioSampleBuffer (takeBuffer(), 0, kTakeFrames))
        {
            state.SkipWithError ("the float take could not be written");
            return;
        }
    }
    const auto target = takeFolder().getChildFile ("take-sox.wav");
    int failures = 0;
    for (auto _ : state)
    {
        target.deleteFile();
        const bool ran = testing_support::runTool (
            {"sox", source.getFullPathName(), "-b", "16", target.getFullPathName()});
        failures += ran ? 0 : 1;
    }
    state.counters["failures"] = failures;
    state.counters["wav_bytes"] = (double)target.getSize();
}

} // namespace take_write_benchmark

BENCHMARK (take_write_benchmark::BM_RecorderWritesATwentySecondTake)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK (take_write_benchmark::BM_SoxConvertsTheSameFloatTake)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
