// Media readers over 5-minute stereo files at 44.1 kHz: the time until a pad has a playable source (and,
// cached, until the whole file is in memory) with the bytes the caches then hold and the growth of the
// process's resident memory; a full decode through the FFmpeg reader beside `ffmpeg -i file -f null -`,
// and the MP3 reader beside `mpg123 -t` (both commands decode everything and write nothing).

#include "engine/graph/FfmpegAudioFormat.h"
#include "engine/graph/MediaReaderFactory.h"
#include "audio/CachedByteCount.h"
#include "audio/ExtendedCachedAudioFormatReader.h"
#include "audio/MP3AudioFormatMPG123.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/MediaSource.h"

#include "foundation/tests/support/RunTool.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace reader_bench
{

// Generates its own test media on first use, then measures three things on it: opening a file as a
// pad would, decoding it whole, and reading it at random places. The opening runs differ only in
// the memory budget given to the factory, which decides between caching and streaming. The whole
// decodes alternate in one loop with an external command on the same file, so both meet similar
// machine conditions. Failed decodes travel as negative seconds. Results come out as counters,
// since the library's own loop time would lump the separate phases together.
constexpr double kSeconds = 300.0;

// The deadline of ten minutes ends a tool that hangs; callers that time a command learn of a
// failure through the returned bool.
bool runQuietly (const juce::StringArray& command)
{
    return testing_support::runTool (command, {.deadline = std::chrono::minutes (10)});
}

const juce::File& folder()
{
    // A function-local static, so the directory is created once per process and the returned
    // reference stays valid. The name is fixed, so later runs find the files of earlier ones.
    static const juce::File f = []
    {
        auto dir =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("selkirt-reader-bench");
        dir.createDirectory();
        return dir;
    }();
    return f;
}

/** The 5-minute file of the extension, made once by sox and ffmpeg. */
juce::File mediaFile (const juce::String& extension)
{
    const auto wav = folder().getChildFile ("five.wav");

    // The sweeps are made 300 seconds long, which must agree with kSeconds: the real-time
    // multiples are worked out from that constant, not from the file.
    if (!wav.existsAsFile())
        runQuietly ({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.getFullPathName(), "synth", "300",
                     "sine", "200-2000", "sine", "300-3000"});

    // Each format is encoded from the same WAV, so the formats carry the same sound and length.
    const auto file = folder().getChildFile ("five" + extension);

    if (!file.existsAsFile())
        runQuietly ({"ffmpeg", "-v", "error", "-y", "-i", wav.getFullPathName(), "-b:a", "192k",
                     file.getFullPathName()});

    return file;
}

// The second number in statm is the resident size in pages, taken here as 4096 bytes each: 25,600
// pages give 104,857,600 bytes. If the file can't be opened, both numbers stay 0 and so does the
// result.
double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double> (resident) * 4096.0;
}

// All three queries give the same figure, so the choice between caching and streaming doesn't
// depend on the machine the benchmark runs on.
torvane_engine::MediaReaderFactory::MemoryQueries memoryOf (std::uint64_t bytes)
{
    torvane_engine::MediaReaderFactory::MemoryQueries queries;
    queries.physical = queries.limit = queries.available = [bytes] { return bytes; };
    return queries;
}

/** Arg 0: cached, 1: streamed (a budget too small for the file). */
void playableReader (benchmark::State& state, const char* extension)
{
    const auto file = mediaFile (extension);
    const bool streamed = state.range (0) == 1;
    // Five minutes of 16-bit stereo at 44.1 kHz are 52,920,000 bytes, far above the 1,000,000 of
    // the streamed case and far below the 2^40 of the cached one.
    torvane_engine::MediaReaderFactory factory (memoryOf (streamed ? 1000000 : std::uint64_t (1) << 40));
    double playable = 0.0, loaded = 0.0, cacheBytes = 0.0, residentGrowth = 0.0;

    for (auto _ : state)
    {
        const auto rssBefore = residentBytes();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        int error = 0;
        auto* reader = factory.createReaderForFile (file, true);
        std::unique_ptr<brio::MediaSource> source (
            factory.createMediaSource (file.getFullPathName(), reader, error, false, false, -1.0, 0.0, -1));

        if (source == nullptr)
        {
            state.SkipWithError ("no source");
            break;
        }

        // Taken before the wait below, so it covers only creating the reader and the source.
        playable += juce::Time::getMillisecondCounterHiRes() - start;

        // When no cached reader is found for the path, the cast gives null and the wait is
        // skipped; the loaded time is then almost the playable time.
        if (auto* cached = dynamic_cast<brio::ExtendedCachedAudioFormatReader*> (
                brio::MediaFormatTrasher::getInstance()->findReader (file.getFullPathName())))
        {
            bool complete = false;
            // The comma operator discards the returned fraction and tests the flag that the call
            // has just set. The sleep of 1 ms keeps the wait from spinning, at the price of about
            // that much resolution.
            while (cached->getLoadedFraction (complete), !complete)
                juce::Thread::sleep (1);
            torvane_engine::MediaReaderFactory::releaseReader (cached);
        }

        loaded += juce::Time::getMillisecondCounterHiRes() - start;
        // Read while the source is still alive, since it is destroyed at the end of the iteration.
        // Both memory figures are overwritten each time, so the counters show the last iteration,
        // whereas the two times are averaged.
        cacheBytes = brio::CachedByteCount::get();
        residentGrowth = residentBytes() - rssBefore;
    }

    const auto n = static_cast<double> (state.iterations());
    state.counters["playable_ms"] = playable / n;
    state.counters["loaded_ms"] = loaded / n;
    state.counters["cache_MB"] = cacheBytes / 1.0e6;
    state.counters["rss_growth_MB"] = residentGrowth / 1.0e6;
}

void BM_PlayableFlac (benchmark::State& state)
{
    playableReader (state, ".flac");
}
void BM_PlayableMp3 (benchmark::State& state)
{
    playableReader (state, ".mp3");
}
void BM_PlayableM4a (benchmark::State& state)
{
    playableReader (state, ".m4a");
}

BENCHMARK (BM_PlayableFlac)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_PlayableMp3)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_PlayableM4a)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (3);

/** Decodes the whole file through the format's reader; the wall time of the pass. */
double decodeThrough (juce::AudioFormat& format, const juce::File& file)
{
    // The clock starts before the reader is made, so opening and probing the file count, as they
    // do for the external command.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return -1.0;

    juce::AudioBuffer<float> block (2, 8192);

    // The last read may run past the end: 13,230,000 frames take 1,615 reads, the last starting at
    // 13,221,888 and reaching 80 frames beyond the file.
    for (juce::int64 done = 0; done < reader->lengthInSamples; done += 8192)
        reader->read (&block, 0, 8192, done, true, true);

    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

// The time includes starting the process; a failed command gives -1.
double commandSeconds (const juce::StringArray& command)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    return runQuietly (command) ? (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 : -1.0;
}

/** Our reader's passes beside the command's, as multiples of real time and their ratio. */
void decodeAgainst (benchmark::State& state, juce::AudioFormat& format, const juce::File& file,
                    const juce::StringArray& command)
{
    double ours = 0.0, theirs = 0.0;

    for (auto _ : state)
    {
        const auto a = decodeThrough (format, file);
        const auto b = commandSeconds (command);

        if (a < 0.0 || b < 0.0)
        {
            state.SkipWithError ("a decode failed");
            break;
        }

        ours += a;
        theirs += b;
    }

    const auto n = static_cast<double> (state.iterations());
    // Three passes taking 1.5 s in all give 300 * 3 / 1.5 = 600 times real time. If the command
    // took 3 s for its three, the ratio is 2: above 1, our reader is the faster.
    state.counters["x_realtime"] = kSeconds * n / ours;
    state.counters["command_x_realtime"] = kSeconds * n / theirs;
    state.counters["ratio"] = theirs / ours;
}

void BM_FfmpegReaderDecodeM4a (benchmark::State& state)
{
    ffmpegutils::FfmpegAudioFormat format;
    const auto file = mediaFile (".m4a");
    decodeAgainst (state, format, file,
                   {"ffmpeg", "-v", "error", "-i", file.getFullPathName(), "-f", "null", "-"});
}

void BM_FfmpegReaderDecodeMp3 (benchmark::State& state)
{
    ffmpegutils::FfmpegAudioFormat format;
    const auto file = mediaFile (".mp3");
    decodeAgainst (state, format, file,
                   {"ffmpeg", "-v", "error", "-i", file.getFullPathName(), "-f", "null", "-"});
}

void BM_Mpg123ReaderDecodeMp3 (benchmark::State& state)
{
    brio::MP3AudioFormatMPG123 format;
    const auto file = mediaFile (".mp3");
    decodeAgainst (state, format, file, {"mpg123", "-q", "-t", file.getFullPathName()});
}

/** Eight readers decoding the file at once beside one alone: what the FFmpeg locks cost when busy. */
void BM_FfmpegReaderEightThreadsAgainstOne (benchmark::State& state)
{
    ffmpegutils::FfmpegAudioFormat format;
    const auto file = mediaFile (".m4a");
    double alone = 0.0, together = 0.0;

    for (auto _ : state)
    {
        alone += decodeThrough (format, file);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::vector<std::thread> threads;
        // The threads share the format object and the file, but each opens a reader and stream of
        // its own. Starting the threads is part of the measured time.
        for (int i = 0; i < 8; ++i)
            threads.emplace_back ([&] { decodeThrough (format, file); });
        for (auto& t : threads)
            t.join();
        together += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }

    // Near 1 means that eight decodes take no longer than one; near 8 means that they ran as if
    // one after the other.
    state.counters["eight_over_one"] = together / alone;
}

/** One 512-frame read at a random place (a seek each time), in microseconds. */
void BM_FfmpegReaderRandomRead (benchmark::State& state)
{
    ffmpegutils::FfmpegAudioFormat format;
    const auto file = mediaFile (".m4a");
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        state.SkipWithError ("no reader");
        return;
    }

    juce::AudioBuffer<float> block (2, 512);
    // The fixed seed gives the same sequence of places in every run, so runs can be compared.
    juce::Random random (3);
    std::vector<double> micros;
    for (auto _ : state)
    {
        // nextDouble stays below 1, so the 512 frames end within the file.
        const auto at = static_cast<juce::int64> (random.nextDouble() *
                                                  static_cast<double> (reader->lengthInSamples - 512));
        const auto start = juce::Time::getHighResolutionTicks();
        reader->read (&block, 0, 512, at, true, true);
        micros.push_back (
            juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1e6);
    }

    // Both the percentile and the worst value are picked by position, so the times must be in
    // order.
    std::sort (micros.begin(), micros.end());
    double sum = 0.0;
    for (auto m : micros)
        sum += m;
    state.counters["mean_us"] = sum / static_cast<double> (micros.size());
    // With the 300 iterations registered below, 0.99 * 299 = 296.01 is cut to index 296, the
    // fourth largest time.
    state.counters["p99_us"] = micros[static_cast<size_t> (0.99 * static_cast<double> (micros.size() - 1))];
    state.counters["worst_us"] = micros.back();
}

BENCHMARK (BM_FfmpegReaderDecodeM4a)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_FfmpegReaderDecodeMp3)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_Mpg123ReaderDecodeMp3)->Unit (benchmark::kMillisecond)->Iterations (3);
// Each iteration decodes the file nine times, so two iterations already make 18 passes.
BENCHMARK (BM_FfmpegReaderEightThreadsAgainstOne)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (BM_FfmpegReaderRandomRead)->Unit (benchmark::kMicrosecond)->Iterations (300);

} // namespace reader_bench
