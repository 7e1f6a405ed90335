// Decoding a 10 s 1080p H.264 clip into a client's picture lists, beside the ffmpeg tool doing the same
// decoding and conversion in the same run; and the costs of the frame memory and the lists themselves.

#include "video/SourceVideoServerHvVideo.h"

#include "video/tests/support/VideoClips.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int kClipFrames = 250;
constexpr std::uint64_t kSlotBytes = 16588800;

video_testing::TemporaryClip& clip()
{
    static video_testing::TemporaryClip instance (
        "1920x1080", 25, 10, {"-c:v", "libx264", "-preset", "veryfast", "-bf", "0", "-pix_fmt", "yuv420p"});
    return instance;
}

void BM_ServerDecode1080pIntoLists (benchmark::State& state)
{
    if (!clip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    video::SourceVideoServerHvVideo server;
    if (!server.open (clip().file.getFullPathName(), false))
        return state.SkipWithError ("the clip does not open");
    video::FrameBlockPool pool (kSlotBytes, (std::uint64_t)server.getFrameByteSize(),
                                video::FrameStorage::Heap);
    video::SourceVideoClientImageCache cache (&pool, nullptr);
    cache.configureList (0, kSlotBytes, (std::uint32_t)server.getFrameByteSize());

    for (auto _ : state)
    {
        server.seek (false, 0.0);
        benchmark::DoNotOptimize (server.decodeFrames (&cache, false, kClipFrames, false, 0, nullptr));
    }
    state.counters["fps"] =
        benchmark::Counter ((double)state.iterations() * kClipFrames, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ServerDecode1080pIntoLists)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_FfmpegToolDecode1080p (benchmark::State& state)
{
    if (!clip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    for (auto _ : state)
        if (!video_testing::runFfmpeg ({"-threads", "2", "-i", clip().file.getFullPathName(), "-vf",
                                        "scale=1920:1080:flags=fast_bilinear", "-pix_fmt", "bgra", "-f",
                                        "null", "-"}))
            state.SkipWithError ("ffmpeg failed");
    state.counters["fps"] =
        benchmark::Counter ((double)state.iterations() * kClipFrames, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_FfmpegToolDecode1080p)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_FrameBlockPoolAcquireRelease (benchmark::State& state)
{
    video::FrameBlockPool pool (kSlotBytes, 921600, video::FrameStorage::Heap);
    for (auto _ : state)
    {
        auto* block = pool.acquire (921600);
        benchmark::DoNotOptimize (block);
        pool.release (block);
    }
}
BENCHMARK (BM_FrameBlockPoolAcquireRelease);

void BM_AcquireForFrameAndPublishOnAFullList (benchmark::State& state)
{
    constexpr std::uint32_t frameBytes = 921600;
    video::FrameBlockPool pool (kSlotBytes, frameBytes, video::FrameStorage::Heap);
    video::SourceVideoClientImageCache cache (&pool, nullptr);
    cache.configureList (0, kSlotBytes, frameBytes);
    double t = 0.0;
    for (int i = 0; i < 18; ++i, t += 40.0)
        cache.acquireForFrame (0, i, frameBytes, false, false, t, 25.0)->setTime (t);

    for (auto _ : state)
    {
        auto* image = cache.acquireForFrame (0, 0, frameBytes, false, false, t, 25.0);
        cache.lockAll();
        image->setTime (t);
        cache.unlockAll();
        t += 40.0;
    }
}
BENCHMARK (BM_AcquireForFrameAndPublishOnAFullList);

} // namespace
