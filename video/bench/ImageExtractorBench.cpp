// A still picture from the middle of a 5-minute 1080p H.264 clip, in ms: the image extractor beside the
// ffmpeg tool seeking to the same time and writing one BGRA frame, in the same run.

#include "video/sources/ImageExtractor.h"

#include "video/tests/support/VideoClips.h"

#include <benchmark/benchmark.h>

namespace image_extractor_bench
{

constexpr int kExtractions = 5;

video_testing::TemporaryClip& fiveMinuteClip()
{
    static video_testing::TemporaryClip instance (
        "1920x1080", 25, 300,
        {"-c:v", "libx264", "-preset", "ultrafast", "-g", "250", "-pix_fmt", "yuv420p"});
    return instance;
}

void BM_ExtractMiddleOf5Minutes1080p (benchmark::State& state)
{
    if (!fiveMinuteClip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    for (auto _ : state)
    {
        video::ImageExtractor extractor;
        const auto picture = extractor.extract (fiveMinuteClip().file, -1.0, 0.5);
        if (!picture.isValid())
            state.SkipWithError ("no picture");
        benchmark::DoNotOptimize (picture.getPixelData());
    }
}
BENCHMARK (BM_ExtractMiddleOf5Minutes1080p)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (kExtractions);

void BM_FfmpegToolFrameAt150s1080p (benchmark::State& state)
{
    if (!fiveMinuteClip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    for (auto _ : state)
    {
        const juce::TemporaryFile frame (".bgra");
        if (!video_testing::runFfmpeg ({"-ss", "150", "-i", fiveMinuteClip().file.getFullPathName(),
                                        "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra",
                                        frame.getFile().getFullPathName()}))
            return state.SkipWithError ("ffmpeg did not run");
        if (frame.getFile().getSize() != 1920 * 1080 * 4)
            state.SkipWithError ("ffmpeg gave no frame");
    }
}
BENCHMARK (BM_FfmpegToolFrameAt150s1080p)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (kExtractions);

} // namespace image_extractor_bench
