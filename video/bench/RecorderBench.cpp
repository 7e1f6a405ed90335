// The video recorder on the render thread: the read-back of a 1280 × 720 render texture into the frame cache,
// and a 20 s take at 1280 × 720 captured at the live cadence, with the frames the encoder took per second
// and the frames it missed.

#include "video/recording/Recorder.h"

#include "video/tests/support/OffscreenTexture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace recorder_bench
{
/** A private cache folder and take folder for the run. */
struct BenchFolder
{
    BenchFolder()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("selkirt-recorder-bench", "", false);
        // The overwrite flag 1 on setenv lets a later BenchFolder replace the path that an earlier
        // one set for the process.
        folder.createDirectory();
        ::setenv ("XDG_CACHE_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~BenchFolder() { folder.deleteRecursively(); }
    juce::File folder;
};

/** A recorder that encodes nothing, so that only the read-back is timed. */
class DiscardingEncoder : public video::RecorderEncoder
{
public:
    DiscardingEncoder() { threaded = 0; }
    bool open (const juce::String&, int, int) override { return true; }
    bool close() override { return true; }
    std::int64_t currentTimestamp() const override { return 0; }
    double duration() const override { return 0.0; }
    bool encodeFrame (const Ogre::PixelBox&, std::int64_t, int) override { return true; }
};

void BM_CaptureFrameReadBack1280x720 (benchmark::State& state)
{
    // Declared first so that it is destroyed last: the folder is deleted only after the recorder
    // below is gone.
    BenchFolder folder;
    video_testing::OffscreenTexture target (1280, 720);
    juce::int64 ms = 0;
    video::Recorder::Parts parts;
    parts.encoder = std::make_unique<DiscardingEncoder>();
    // The clock reads ms by reference, so ms has to outlive the recorder; the declaration order
    // ensures that.
    parts.clock = [&ms] { return juce::Time (ms); };
    parts.makeMuxer = [] (video::RecordMuxer::Host&) { return std::unique_ptr<video::RecordMuxer>(); };
    video::Recorder recorder (3, std::move (parts));
    recorder.startRecording (folder.folder.getChildFile ("take.webm").getFullPathName(), {}, {}, 1280, 720);
    int frame = 0;
    std::vector<double> times;

    for (auto _ : state)
    {
        target.draw (juce::Colour ((juce::uint8)frame, 40, 200));
        // Moves the recorder's clock on by one frame interval per iteration, so the captures
        // follow the cadence without any real waiting.
        ms += video::Recorder::kFrameIntervalMs;
        ++frame;
        // Timing starts after the draw, so the draw call stays outside the measured span.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        benchmark::DoNotOptimize (recorder.captureFrame (target.texture));
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        times.push_back (elapsed);
        // SetIterationTime takes seconds while elapsed is in milliseconds; UseManualTime below
        // makes this the reported time.
        state.SetIterationTime (elapsed / 1000.0);
    }

    recorder.stopRecording();
    std::sort (times.begin(), times.end());
    // With 200 samples the index is 199 * 0.99 = 197.01, cut to 197: the third slowest capture. An
    // empty vector would wrap size() - 1, but the fixed iteration count rules that out.
    state.counters["p99 ms"] = times[(size_t)((double)(times.size() - 1) * 0.99)];
    state.counters["worst ms"] = times.back();
}

void BM_TwentySecondTake1280x720 (benchmark::State& state)
{
    BenchFolder folder;
    video_testing::OffscreenTexture target (1280, 720);
    double captured = 0, missed = 0, seconds = 0;

    for (auto _ : state)
    {
        video::Recorder recorder (3);
        const auto video = folder.folder.getChildFile ("take.webm");
        recorder.startRecording (video.getFullPathName(), {}, {}, 1280, 720);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        int frames = 0;

        while (juce::Time::getMillisecondCounterHiRes() - start < 20000.0)
        {
            if (!recorder.isFrameDue())
            {
                juce::Thread::sleep (1);
                continue;
            }

            target.draw (juce::Colour ((juce::uint8)frames, 40, 200));
            // Only captures that return true are counted, so the colour also moves on only after a
            // taken frame.
            frames += recorder.captureFrame (target.texture) ? 1 : 0;
        }

        recorder.stopRecording();
        // Waits without limit for the recorder's thread, so the missed count is read and the file
        // deleted only once it has ended.
        recorder.waitForThreadToExit (-1);
        // The span includes finishing the file, so the rate can fall below the cadence: 500 frames
        // in 20 s plus 1 s of finishing give 500 / 21, about 23.8 per second.
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        captured += frames;
        missed += recorder.getMissedFrames();
        video.deleteFile();
    }

    state.counters["encoded frames/s"] = captured / seconds;
    state.counters["cadence frames/s"] = 1000.0 / video::Recorder::kFrameIntervalMs;
    state.counters["missed frames"] = missed / (double)state.iterations();
}
} // namespace recorder_bench

BENCHMARK (recorder_bench::BM_CaptureFrameReadBack1280x720)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (200)
    ->UseManualTime();
// Wall time is reported because the loop sleeps between frames, which CPU time would leave out.
BENCHMARK (recorder_bench::BM_TwentySecondTake1280x720)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1)
    ->UseRealTime();
