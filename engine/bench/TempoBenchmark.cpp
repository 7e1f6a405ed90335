// Tempo analysis of 20 s of a 128 BPM click track (four chunks of the live detector at 44.1 kHz) as a
// multiple of real time, beside the aubio tool's tempo tracking of the same audio in the same run.

#include "engine/graph/TempoAnalyzer.h"

#include "dsp/Backend.h"

#include "foundation/tests/support/RunTool.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace tempo_benchmark
{

// 884736 interleaved values are 442368 stereo frames, or two chunks of kChunk frames.
constexpr int kCapacity = 884736; // two live-detector buffers at 44.1 kHz, interleaved values
constexpr int kChunk = 221184;    // frames of one chunk
constexpr int kChunks = 4;
constexpr int kRate = 44100;

// Returns interleaved stereo with the same 1 kHz burst in both channels at each beat and silence
// between.
std::vector<float> clicks (double bpm, int frames)
{
    std::vector<float> v (size_t (frames) * 2, 0.0f);
    // Kept fractional: at 128 BPM a beat is 20671.875 frames, so clicks start at 0, 20671, 41343
    // and 62015. Rounding the period itself would let the tempo drift over the track.
    const double beat = 60.0 / bpm * kRate;
    for (double start = 0.0; start < frames; start += beat)
        for (int i = 0; i < 4410 && int (start) + i < frames; ++i)
        {
            const double t = double (i) / kRate;
            const auto s = float (0.7 * std::exp (-t / 0.02) * std::sin (2.0 * M_PI * 1000.0 * t));
            v[size_t (int (start) + i) * 2] = v[size_t (int (start) + i) * 2 + 1] = s;
        }
    return v;
}

// Built on the first call and kept for the process, so both benchmarks use the same samples. Each
// reaches it before its timed loop, which keeps the synthesis out of the measurement.
const std::vector<float>& track()
{
    static const auto samples = clicks (128.0, kChunks * kChunk);
    return samples;
}

double secondsOfAudio()
{
    return double (kChunks * kChunk) / kRate;
}

void BM_TempoAnalyzerClickTrack (benchmark::State& state)
{
    brx::initialiseBackend();
    const auto& samples = track();
    std::vector<float> chunk (size_t (kChunk) * 2);
    double bpm = 0.0;
    for (auto _ : state)
    {
        // Constructed inside the timed loop, so its cost counts, and no audio from an earlier
        // iteration influences the result.
        torvane_engine::TempoAnalyzer analyzer (kCapacity, kRate, kChunk, 1);
        for (int c = 0; c < kChunks; ++c)
        {
            // Offsets count values, not frames: chunk 1 covers values 442368 to 884735. Feeding a
            // scratch copy leaves the shared track as it was for later iterations and for the WAV
            // file.
            std::copy (samples.begin() + c * 2 * kChunk, samples.begin() + (c + 1) * 2 * kChunk,
                       chunk.begin());
            analyzer.feed (chunk.data());
        }
        torvane_engine::TempoResult results[2];
        analyzer.evaluate (results);
        bpm = results[1].bpm;
    }
    state.counters["bpm"] = bpm;
    // kIsRate divides by the elapsed time, which UseRealTime makes wall time. Ten iterations of
    // 20.06 s finished in 2 s would show about 100.
    state.counters["x_realtime"] =
        benchmark::Counter (double (state.iterations()) * secondsOfAudio(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_TempoAnalyzerClickTrack)->UseRealTime()->Unit (benchmark::kMillisecond);

/** The click track as a WAV file for the tool. */
const juce::File& trackFile()
{
    // Static, so the returned reference stays valid for the whole run; the temporary file is
    // deleted when the process tears down its statics.
    static const juce::TemporaryFile file (".wav");
    // The initialiser runs once. The writer is destroyed as the lambda returns, which completes
    // the WAV before the tool opens it.
    static const bool written = []
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file.getFile()), kRate, 2, 16, {}, 0));
        if (writer == nullptr)
            return false;
        const auto& samples = track();
        const int frames = int (samples.size() / 2);
        juce::AudioBuffer<float> buffer (2, frames);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, samples[size_t (i) * 2 + size_t (c)]);
        return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }();
    juce::ignoreUnused (written);
    return file.getFile();
}

void BM_AubioToolClickTrack (benchmark::State& state)
{
    const auto& file = trackFile();
    for (auto _ : state)
    {
        // The measured time includes starting the process and reading the file, not just the
        // tracking.
        const auto run = testing_support::runToolForOutput ({"aubio", "tempo", "-i", file.getFullPathName()});
        if (!run.started)
        {
            state.SkipWithError ("the aubio tool is not installed");
            return;
        }
        const auto& output = run.output;
        // Parses the text before the first space, so "128.00 bpm" gives 128; output without a
        // leading number gives 0.
        state.counters["bpm"] = output.upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    }
    state.counters["x_realtime"] =
        benchmark::Counter (double (state.iterations()) * secondsOfAudio(), benchmark::Counter::kIsRate);
}
// Wall time is needed here because the work happens in a child process, which this thread's CPU
// time would miss.
BENCHMARK (BM_AubioToolClickTrack)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

} // namespace tempo_benchmark
