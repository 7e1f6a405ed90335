// Muxing a 5-minute 1080p H.264 take with its WAV on the platform muxer, as a ratio to the ffmpeg command
// doing the same join ("ratio_to_ffmpeg" above 1 is slower than ffmpeg), and a 60-second slideshow of 60
// slides made into a WebM movie, in frames encoded per second of wall time.

#include "sharing/Manager.h"
#include "sharing/MuxerAVFoundation.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

const juce::File& benchFolder()
{
    static const juce::File folder = []
    {
        auto f =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("selkirt-mux-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}

/** ffmpeg on two threads, given all the time a five-minute encode needs on a busy machine. */
bool runFfmpeg (const juce::StringArray& arguments)
{
    juce::StringArray command{"-threads", "2"};
    command.addArray (arguments);
    return testing_support::runFfmpeg (command, {.deadline = std::chrono::hours (1)});
}

/** Made once per run: the 5-minute take and its sound. */
bool makeTake (const juce::File& take, const juce::File& sound)
{
    return (take.existsAsFile() ||
            runFfmpeg ({"-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=25:duration=300", "-c:v", "libx264",
                        "-preset", "ultrafast", "-pix_fmt", "yuv420p", take.getFullPathName()})) &&
           (sound.existsAsFile() || runFfmpeg ({"-f", "lavfi", "-i", "sine=frequency=440:duration=300", "-ac",
                                                "2", sound.getFullPathName()}));
}

struct QuietOwner : transcode::MuxerOwner
{
    void setMuxProgress (double) override {}
    bool keepAudioFile() override { return true; }
    bool useAVFoundation() override { return true; }
};

double secondsOf (const std::function<bool()>& work, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work() && ok;
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void BM_PlatformMuxFiveMinuteTake (benchmark::State& state)
{
    const auto take = benchFolder().getChildFile ("take.mp4");
    const auto sound = benchFolder().getChildFile ("take.wav");
    if (!makeTake (take, sound))
    {
        state.SkipWithError ("the fixture could not be made");
        return;
    }
    const auto video = benchFolder().getChildFile ("work.mov");
    const auto reference = benchFolder().getChildFile ("reference.mov");
    double ours = 0.0, theirs = 0.0;
    bool ok = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        ok = take.copyFileTo (video) && ok;
        state.ResumeTiming();
        ours += secondsOf (
            [&]
            {
                QuietOwner owner;
                transcode::MuxerAVFoundation (&owner).mux (sound, video);
                return video.existsAsFile();
            },
            ok);
        state.PauseTiming();
        theirs += secondsOf (
            [&]
            {
                return runFfmpeg ({"-i", take.getFullPathName(), "-i", sound.getFullPathName(), "-map", "0:v",
                                   "-map", "1:a", "-c:v", "copy", "-c:a", "aac",
                                   reference.getFullPathName()});
            },
            ok);
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError ("a mux failed");
    state.counters["ratio_to_ffmpeg"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["ffmpeg_s"] = theirs / (double)state.iterations();
}
BENCHMARK (BM_PlatformMuxFiveMinuteTake)->Unit (benchmark::kSecond)->Iterations (2)->UseRealTime();

void BM_SlideshowOfSixtySlides (benchmark::State& state)
{
    const auto sound = benchFolder().getChildFile ("minute.wav");
    if (!sound.existsAsFile() && !runFfmpeg ({"-f", "lavfi", "-i", "sine=frequency=440:duration=60", "-ac",
                                              "2", sound.getFullPathName()}))
    {
        state.SkipWithError ("the fixture could not be made");
        return;
    }
    juce::Image picture (juce::Image::RGB, 500, 500, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    std::vector<transcode::Slide> slides (60);
    for (int i = 0; i < 60; ++i)
        slides[(size_t)i] = {"Slide " + juce::String (i), "of sixty", i * 1000, picture};
    const int endCardSeconds = 10;
    const auto movie = benchFolder().getChildFile ("slides.webm");
    bool ok = true;
    for (auto _ : state)
    {
        auto job = transcode::Manager::getInstance().createTranscoder (sound, movie, endCardSeconds, slides);
        ok = job != nullptr && job->run (nullptr, nullptr) && ok;
    }
    if (!ok)
        state.SkipWithError ("the slideshow was not made");
    // Two black frames, the slides, the black after the sound and the end card's frames.
    state.counters["frames_per_second"] = benchmark::Counter (
        (double)(2 + 60 + 1 + endCardSeconds) * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_SlideshowOfSixtySlides)->Unit (benchmark::kSecond)->Iterations (2)->UseRealTime();

} // namespace
