// Frames per second turning 1280 x 720 camera frames (YUYV and MJPEG colour bars) into ARGB images, beside
// the ffmpeg tool converting the same frames to BGRA in the same run. The frames are made by ffmpeg.

#include "video/sources/CameraFrameConverter.h"

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kToolFrames = 60;

using testing_support::runFfmpeg;

/** The frames, made once: one raw YUYV frame and one JPEG, and a file of many of each for the tool. */
struct Frames
{
    juce::TemporaryFile folderHolder{"camera-bench"};
    juce::File folder;
    juce::MemoryBlock yuyv, mjpeg;
    juce::File yuyvClip, mjpegClip;
    bool ok = false;

    Frames()
    {
        folder = folderHolder.getFile();
        folder.createDirectory();
        const juce::String source = "testsrc2=size=1280x720:rate=30";
        yuyvClip = folder.getChildFile ("bars.yuyv");
        mjpegClip = folder.getChildFile ("bars.mjpeg");
        ok = runFfmpeg ({"-f", "lavfi", "-i", source, "-frames:v", juce::String (kToolFrames), "-pix_fmt",
                         "yuyv422", "-f", "rawvideo", yuyvClip.getFullPathName()}) &&
             runFfmpeg ({"-f", "lavfi", "-i", source, "-frames:v", juce::String (kToolFrames), "-c:v",
                         "mjpeg", "-q:v", "3", "-f", "mjpeg", mjpegClip.getFullPathName()});
        if (!ok)
            return;
        juce::MemoryBlock all;
        yuyvClip.loadFileAsData (all);
        yuyv.append (all.getData(), (size_t)kWidth * kHeight * 2);

        // The first JPEG of the stream runs up to the next start-of-image marker.
        juce::MemoryBlock jpegs;
        mjpegClip.loadFileAsData (jpegs);
        const auto* bytes = static_cast<const std::uint8_t*> (jpegs.getData());
        size_t end = jpegs.getSize();
        for (size_t i = 2; i + 2 < jpegs.getSize(); ++i)
            if (bytes[i] == 0xff && bytes[i + 1] == 0xd8 && bytes[i + 2] == 0xff)
            {
                end = i;
                break;
            }
        mjpeg.append (bytes, end);
    }

    ~Frames() { folder.deleteRecursively(); }
};

Frames& frames()
{
    static Frames instance;
    return instance;
}

void convert (benchmark::State& state, const juce::MemoryBlock& bytes, video::CapturePixelFormat format)
{
    if (!frames().ok)
    {
        state.SkipWithError ("ffmpeg could not make the frames");
        return;
    }
    video::CameraFrameConverter converter;
    video::CaptureFrame frame;
    frame.format = format;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.data = static_cast<const std::uint8_t*> (bytes.getData());
    frame.size = bytes.getSize();
    for (auto _ : state)
    {
        auto image = converter.convert (frame);
        benchmark::DoNotOptimize (image);
    }
    state.counters["fps"] = benchmark::Counter ((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_CameraConvertYuyv720p (benchmark::State& state)
{
    convert (state, frames().yuyv, video::CapturePixelFormat::yuyv);
}
BENCHMARK (BM_CameraConvertYuyv720p)->UseRealTime();

void BM_CameraConvertMjpeg720p (benchmark::State& state)
{
    convert (state, frames().mjpeg, video::CapturePixelFormat::mjpeg);
}
BENCHMARK (BM_CameraConvertMjpeg720p)->UseRealTime();

/** The ffmpeg tool on the same frames; its process start is part of each iteration. */
void tool (benchmark::State& state, juce::StringArray input)
{
    if (!frames().ok)
    {
        state.SkipWithError ("ffmpeg could not make the frames");
        return;
    }
    input.addArray (juce::StringArray ({"-pix_fmt", "bgra", "-f", "null", "-"}));
    for (auto _ : state)
        if (!runFfmpeg (input))
            state.SkipWithError ("ffmpeg failed");
    state.counters["fps"] =
        benchmark::Counter ((double)state.iterations() * kToolFrames, benchmark::Counter::kIsRate);
}

void BM_FfmpegToolYuyv720p (benchmark::State& state)
{
    tool (state, {"-f", "rawvideo", "-pix_fmt", "yuyv422", "-s", "1280x720", "-i",
                  frames().yuyvClip.getFullPathName()});
}
BENCHMARK (BM_FfmpegToolYuyv720p)->UseRealTime()->Iterations (5);

void BM_FfmpegToolMjpeg720p (benchmark::State& state)
{
    tool (state, {"-f", "mjpeg", "-i", frames().mjpegClip.getFullPathName()});
}
BENCHMARK (BM_FfmpegToolMjpeg720p)->UseRealTime()->Iterations (5);

} // namespace
