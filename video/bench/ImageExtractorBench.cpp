// A still picture from the middle of a 5-minute 1080p H.264 clip (seek to the key frame before 150 s,
// decode up to the frame, convert to a picture), beside the ffmpeg tool extracting the same frame as raw
// BGRA in the same run (its process start included).

#include "video/ImageExtractor.h"

#include "video/tests/support/VideoClips.h"

#include <benchmark/benchmark.h>

namespace image_extractor_bench
{

struct LongClip
{
    juce::TemporaryFile holder{".mp4"};
    juce::File file = holder.getFile();
    bool ok = video_testing::makeClip (file, "1920x1080", 25, 300,
                                       {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
};

LongClip& longClip()
{
    static LongClip instance;
    return instance;
}

void BM_ExtractMiddleOfFiveMinute1080p (benchmark::State& state)
{
    if (!longClip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    for (auto _ : state)
    {
        video::ImageExtractor extractor;
        const auto image = extractor.extract (longClip().file, 150000.0);
        if (!image.isValid())
            return state.SkipWithError ("no picture");
        benchmark::DoNotOptimize (image.getWidth());
    }
}
BENCHMARK (BM_ExtractMiddleOfFiveMinute1080p)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (5);

void BM_FfmpegToolExtractsTheSameFrame (benchmark::State& state)
{
    if (!longClip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    for (auto _ : state)
        if (!video_testing::runFfmpeg ({"-ss", "150", "-i", longClip().file.getFullPathName(), "-frames:v",
                                        "1", "-f", "rawvideo", "-pix_fmt", "bgra", "-"}))
            return state.SkipWithError ("ffmpeg failed");
}
BENCHMARK (BM_FfmpegToolExtractsTheSameFrame)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace image_extractor_bench
