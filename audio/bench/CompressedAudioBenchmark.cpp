// AAC encoding and decoding of a 5-minute stereo file as multiples of real time, beside the ffmpeg command
// doing the same work (encode from raw floats to .m4a at 128 kb/s; decode to raw floats), and the cost of one
// 512-frame read at a random position. "x_realtime" is the audio's duration over the wall time of one pass.

#include "audio/AACWriterUMCAudioFormat.h"
#include "audio/SeekableUMCAudioFormat.h"
#include "dsp/Backend.h"

#include "foundation/tests/support/RunTool.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

// Sets an in-process codec run against an ffmpeg run over one synthetic signal, with each pass
// timed by hand and turned into a counter by reportRealtime. The folder, the signal and the
// encoded file are built on first use and then shared, so a benchmark can run alone or in any
// order. The decoding and random-read benchmarks take their input from benchM4a, which
// encodeWithWriter produces, the same function the encoding benchmark times.
constexpr int kBenchRate = 44100;
// Frames per channel: 5 * 60 * 44100 = 13,230,000.
constexpr int kBenchFrames = 5 * 60 * kBenchRate;

const juce::File& benchFolder()
{
    static const juce::File folder = []
    {
        auto f =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("selkirt-aac-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}

const std::vector<float>& benchSignal()
{
    static const std::vector<float> signal = []
    {
        std::vector<float> v (kBenchFrames);
        // Only one channel is kept, and users of the signal play it on both sides. The two
        // amplitudes add up to at most 0.4, so the sum can't clip.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = float (0.3 * std::sin (2.0 * M_PI * 440.0 * double (i) / kBenchRate) +
                          0.1 * std::sin (2.0 * M_PI * 3100.0 * double (i) / kBenchRate));
        return v;
    }();
    return signal;
}

bool encodeWithWriter (const juce::File& file)
{
    media::AACWriterUMCAudioFormat aac;
    // A JUCE file output stream starts at the end of an existing file, so without the delete a
    // second pass would append to the first one's output.
    file.deleteFile();
    auto* stream = file.createOutputStream().release();
    std::unique_ptr<juce::AudioFormatWriter> writer (aac.createWriterFor (stream, kBenchRate, 2, 16, {}, 2));
    if (writer == nullptr)
        return false;
    const auto& signal = benchSignal();
    // The last write is short: 3,229 full blocks cover 13,225,984 frames and leave 4,016, which
    // the std::min below picks so that the read stays inside the signal.
    for (int done = 0; done < kBenchFrames; done += 4096)
    {
        // Left and right point at the same samples. The cast below changes the pointer type only,
        // so the writer receives float bits through int pointers.
        const float* channels[] = {signal.data() + done, signal.data() + done};
        if (!writer->write (reinterpret_cast<const int**> (channels), std::min (4096, kBenchFrames - done)))
            return false;
    }
    // The writer is destroyed on return, so the work of closing the file falls inside the time the
    // caller measures.
    return true;
}

const juce::File& benchM4a()
{
    static const juce::File file = []
    {
        // Needed here as well as in BM_AacEncodeWriter, because a decoding benchmark may be the
        // first or only one to run.
        brx::initialiseBackend();
        auto f = benchFolder().getChildFile ("bench.m4a");
        encodeWithWriter (f);
        return f;
    }();
    return file;
}

bool runCommand (const juce::StringArray& args)
{
    return testing_support::runTool (args, {.deadline = std::chrono::minutes (10)});
}

// Expects the summed wall time of all iterations. With one pass of 300 seconds of audio taking 2
// seconds, the counter reads 1 * 300 / 2 = 150.
void reportRealtime (benchmark::State& state, double seconds)
{
    state.counters["x_realtime"] =
        benchmark::Counter (double (state.iterations()) * double (kBenchFrames) / kBenchRate / seconds);
}

void BM_AacEncodeWriter (benchmark::State& state)
{
    brx::initialiseBackend();
    const auto file = benchFolder().getChildFile ("encode.m4a");
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (!encodeWithWriter (file))
            state.SkipWithError ("the writer failed");
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
    reportRealtime (state, seconds);
}

void BM_AacEncodeFfmpeg (benchmark::State& state)
{
    const auto raw = benchFolder().getChildFile ("input.f32");
    std::vector<float> interleaved (size_t (kBenchFrames) * 2);
    // Writes each sample twice, as left and right, to match the "-ac 2" raw input ffmpeg is told
    // to expect. This and the file write stay outside the timed loop.
    for (size_t i = 0; i < size_t (kBenchFrames); ++i)
        interleaved[2 * i] = interleaved[2 * i + 1] = benchSignal()[i];
    raw.replaceWithData (interleaved.data(), interleaved.size() * sizeof (float));
    const auto out = benchFolder().getChildFile ("ffmpeg.m4a");

    double seconds = 0.0;
    for (auto _ : state)
    {
        // The measured time covers starting the process and its file reading and writing, as well
        // as the encoding itself.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (!runCommand ({"ffmpeg", "-v", "error", "-y", "-f", "f32le", "-ar", "44100", "-ac", "2", "-i",
                          raw.getFullPathName(), "-c:a", "aac", "-b:a", "128k", out.getFullPathName()}))
            state.SkipWithError ("ffmpeg failed");
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
    reportRealtime (state, seconds);
}

void BM_AacDecodeReader (benchmark::State& state)
{
    // Fetched before the loop, so that encoding the file on first use is not counted as decoding.
    const auto& file = benchM4a();
    media::SeekableUMCAudioFormat format;
    juce::AudioBuffer<float> block (2, 8192);
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The reader is opened anew in each pass, so opening the file is part of the figure, as it
        // is for ffmpeg. Passing true makes the format delete the stream if opening fails.
        std::unique_ptr<juce::AudioFormatReader> reader (
            format.createReaderFor (file.createInputStream().release(), true));
        if (reader == nullptr)
        {
            state.SkipWithError ("the reader failed");
            break;
        }
        // The final read may ask for frames past the end; the block keeps its full 8,192 frames,
        // so the request always fits it.
        for (juce::int64 done = 0; done < reader->lengthInSamples; done += 8192)
            reader->read (&block, 0, 8192, done, true, true);
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
    reportRealtime (state, seconds);
}

void BM_AacDecodeFfmpeg (benchmark::State& state)
{
    const auto& file = benchM4a();
    const auto out = benchFolder().getChildFile ("decoded.f32");
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (!runCommand ({"ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), "-f", "f32le",
                          out.getFullPathName()}))
            state.SkipWithError ("ffmpeg failed");
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
    reportRealtime (state, seconds);
}

void BM_AacRandomRead512 (benchmark::State& state)
{
    const auto& file = benchM4a();
    media::SeekableUMCAudioFormat format;
    // Opened once, outside the loop, so that the iterations measure seeking and decoding without
    // the cost of opening.
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        state.SkipWithError ("the reader failed");
        return;
    }
    juce::AudioBuffer<float> block (2, 512);
    // The fixed seed gives the same sequence of positions in every run, which keeps results
    // comparable.
    std::mt19937 random (1);
    // Both bounds are inclusive, so the highest start still leaves exactly 512 frames to read.
    std::uniform_int_distribution<juce::int64> where (0, reader->lengthInSamples - 512);
    for (auto _ : state)
        reader->read (&block, 0, 512, where (random), true, true);
}

} // namespace

// Wall time matters for these four because ffmpeg works in a child process, whose CPU time is not
// charged to the benchmark's own thread. One iteration is enough for a pass over five minutes of
// audio.
BENCHMARK (BM_AacEncodeWriter)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
BENCHMARK (BM_AacEncodeFfmpeg)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
BENCHMARK (BM_AacDecodeReader)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
BENCHMARK (BM_AacDecodeFfmpeg)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
// No fixed count here: a single short read is too noisy, so the library picks the number of
// iterations.
BENCHMARK (BM_AacRandomRead512)->Unit (benchmark::kMicrosecond);
