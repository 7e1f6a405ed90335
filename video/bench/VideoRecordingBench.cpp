// Encoding takes (1280 x 720 and 640 x 360) as a multiple of real time at 25 fps, beside the ffmpeg tool
// encoding the same frames with the same options in the same run; and joining a 5-minute take beside
// the tool's stream copy.

#include "video/recording/RecordMuxerHvVideo.h"
#include "video/recording/RecorderEncoderHvVideo.h"

#include "video/tests/support/VideoClips.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// At 25 fps, 100 frames make 4 seconds of video. Both encode benchmarks use this count, so their
// x_realtime counters compare directly.
constexpr int kFrames = 100;

// Makes a tightly packed BGRA picture whose blue and green gradients shift with index while red
// stays put, so successive frames differ. For x = 100, y = 60, index = 60: blue is (100 + 180) &
// 255 = 24, green is 120, red is 100 ^ 60 = 88.
std::vector<std::uint8_t> frameOf (int width, int height, int index)
{
    std::vector<std::uint8_t> pixels ((size_t)width * (size_t)height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto* p = &pixels[((size_t)y * (size_t)width + (size_t)x) * 4];
            p[0] = (std::uint8_t) ((x + index * 3) & 0xff);
            p[1] = (std::uint8_t) ((y + index) & 0xff);
            p[2] = (std::uint8_t) ((x ^ y) & 0xff);
            p[3] = 255;
        }
    return pixels;
}

// Holds one take twice: in memory for the encoder under test, and as a raw file for the ffmpeg
// tool, so both encode identical pixels. At 1280 x 720 a frame is 3,686,400 bytes, so 100 frames
// take about 369 MB in memory and as much on disk.
struct TakeFrames
{
    int width, height;
    std::vector<std::vector<std::uint8_t>> frames;
    juce::TemporaryFile raw{".bgra"};

    TakeFrames (int w, int h) : width (w), height (h)
    {
        // The stream is local to the constructor, so the file is flushed and closed before the
        // tool can be pointed at it.
        juce::FileOutputStream out (raw.getFile());
        for (int i = 0; i < kFrames; ++i)
        {
            frames.push_back (frameOf (w, h, i));
            out.write (frames.back().data(), frames.back().size());
        }
    }
};

TakeFrames& framesOf (int width)
{
    // Both sizes are built on the first call, whichever width is asked for, and live until the
    // program ends. Callers fetch them before their timed loop so that this cost is not measured.
    // A width other than 1280 gets the small take.
    static TakeFrames large (1280, 720), small (640, 360);
    return width == 1280 ? large : small;
}

void BM_RecorderEncodeWebm (benchmark::State& state)
{
    auto& frames = framesOf ((int)state.range (0));
    juce::TemporaryFile file (".webm");
    for (auto _ : state)
    {
        // A fresh encoder per iteration puts opening and closing inside the measured time, just as
        // each run of the tool sets up and finishes a whole file.
        video::RecorderEncoderHvVideo encoder;
        encoder.open (file.getFile().getFullPathName(), frames.width, frames.height);
        for (int i = 0; i < kFrames; ++i)
        {
            // The box only points at the stored pixels; the frame vector must stay unchanged while
            // it is in use.
            const Ogre::PixelBox box ((uint32_t)frames.width, (uint32_t)frames.height, 1, Ogre::PF_BYTE_BGRA,
                                      frames.frames[(size_t)i].data());
            // Frames are 1000 / 25 = 40 ms apart, so the last one, i = 99, is stamped 3960. The
            // frame number starts at 1.
            encoder.encodeFrame (box, (std::int64_t)i * 40, i + 1);
        }
        encoder.close();
    }
    // Seconds of video made per second of work.
    state.counters["x_realtime"] =
        benchmark::Counter ((double)state.iterations() * kFrames / 25.0, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_RecorderEncodeWebm)
    ->Arg (1280)
    ->Arg (640)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);

// The options mirror a realtime VP9 encode, with a bit rate of two bits per pixel of one frame:
// 1,843,200 bit/s at 1280 x 720 and 460,800 at 640 x 360. Starting the tool and reading the raw
// file count towards its time.
void BM_FfmpegToolEncodeWebm (benchmark::State& state)
{
    auto& frames = framesOf ((int)state.range (0));
    juce::TemporaryFile file (".webm");
    const auto size = juce::String (frames.width) + "x" + juce::String (frames.height);
    for (auto _ : state)
        video_testing::runFfmpeg ({"-f",
                                   "rawvideo",
                                   "-pix_fmt",
                                   "bgra",
                                   "-s",
                                   size,
                                   "-r",
                                   "25",
                                   "-i",
                                   frames.raw.getFile().getFullPathName(),
                                   "-c:v",
                                   "libvpx-vp9",
                                   "-quality",
                                   "realtime",
                                   "-cpu-used",
                                   "8",
                                   "-row-mt",
                                   "1",
                                   "-threads",
                                   "4",
                                   "-b:v",
                                   juce::String (frames.width * frames.height * 2),
                                   "-pix_fmt",
                                   "yuv420p",
                                   file.getFile().getFullPathName()});
    // kIsRate divides by the elapsed time: 3 iterations give 3 * 100 / 25 = 12 seconds of video,
    // so 6 seconds of work would show as 2.
    state.counters["x_realtime"] =
        benchmark::Counter ((double)state.iterations() * kFrames / 25.0, benchmark::Counter::kIsRate);
}
// Wall time is needed here, because the tool's work is done outside this thread and its CPU time
// would miss it.
BENCHMARK (BM_FfmpegToolEncodeWebm)
    ->Arg (1280)
    ->Arg (640)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);

/** A 5-minute take: silent video and its Ogg Vorbis audio. */
struct LongTake
{
    // Declared before folder, whose initialiser reads it; swapping the two would use an
    // unconstructed member.
    juce::TemporaryFile folderHolder{"take"};
    juce::File folder = folderHolder.getFile();
    juce::File video, audio;
    bool ok = false;

    LongTake()
    {
        folder.createDirectory();
        video = folder.getChildFile ("source.webm");
        audio = folder.getChildFile ("source.ogg");
        // Both sources last 300 seconds. The && skips the audio when the video could not be made,
        // and ok then stays false for both join benchmarks to check.
        ok = video_testing::makeClip (video, "160x120", 25, 300,
                                      {"-c:v", "libvpx-vp9", "-quality", "realtime", "-cpu-used", "8"}) &&
             video_testing::runFfmpeg (
                 {"-f", "lavfi", "-i", "sine=duration=300", "-c:a", "libvorbis", audio.getFullPathName()});
    }
    // The folder holds files by now, so it has to be removed recursively.
    ~LongTake() { folder.deleteRecursively(); }
};

LongTake& longTake()
{
    static LongTake take;
    return take;
}

// Asks for the audio to be kept, since the same source.ogg serves every iteration and the tool's
// benchmark too.
struct KeepingHost : video::RecordMuxer::Host
{
    void videoRecorderMuxProgress (double) override {}
    bool shouldKeepAudio() const override { return true; }
};

void BM_RecordMuxerJoinFiveMinutes (benchmark::State& state)
{
    auto& take = longTake();
    if (!take.ok)
        return state.SkipWithError ("ffmpeg could not make the take");
    const auto video = take.folder.getChildFile ("Take.webm");
    for (auto _ : state)
    {
        // The muxer is handed the video's path and no separate output, so each iteration starts
        // from a new copy of the silent source. The copying is left out of the time.
        state.PauseTiming();
        take.video.copyFileTo (video);
        state.ResumeTiming();
        KeepingHost host;
        video::RecordMuxerHvVideo muxer (host);
        muxer.mux (take.audio, video);
        if (!muxer.succeeded)
            state.SkipWithError ("the join failed");
    }
}
BENCHMARK (BM_RecordMuxerJoinFiveMinutes)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_FfmpegToolJoinFiveMinutes (benchmark::State& state)
{
    auto& take = longTake();
    if (!take.ok)
        return state.SkipWithError ("ffmpeg could not make the take");
    const auto joined = take.folder.getChildFile ("joined.webm");
    // Takes the picture from the first input and the sound from the second, copying both streams
    // without encoding them again.
    for (auto _ : state)
        video_testing::runFfmpeg ({"-i", take.video.getFullPathName(), "-i", take.audio.getFullPathName(),
                                   "-map", "0:v", "-map", "1:a", "-c", "copy", joined.getFullPathName()});
}
BENCHMARK (BM_FfmpegToolJoinFiveMinutes)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

} // namespace
