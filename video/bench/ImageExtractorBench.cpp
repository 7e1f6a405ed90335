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
        juce::ChildProcess tool;
        if (!tool.start (juce::StringArray{"ffmpeg", "-nostdin", "-v", "error", "-ss", "150", "-i",
                                           fiveMinuteClip().file.getFullPathName(), "-frames:v", "1", "-f",
                                           "rawvideo", "-pix_fmt", "bgra", "-"}))
            return state.SkipWithError ("ffmpeg does not start");
        juce::MemoryOutputStream frame;
        for (;;)
        {
            char buffer[65536];
            const auto got = tool.readProcessOutput (buffer, sizeof (buffer));
            if (got <= 0)
                break;
            frame.write (buffer, static_cast<size_t> (got));
        }
        tool.waitForProcessToFinish (60000);
        if (frame.getDataSize() != 1920u * 1080u * 4u)
            state.SkipWithError ("ffmpeg gave no frame");
    }
}
BENCHMARK (BM_FfmpegToolFrameAt150s1080p)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (kExtractions);

} // namespace image_extractor_bench
