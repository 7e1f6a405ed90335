// Decoding a 10 s 1080p H.264 clip into a client's picture lists, beside the ffmpeg tool doing the same
// decoding and conversion in the same run; one and eight servers decoding at once (H.264 1080p, VP9 720p)
// beside as many ffmpeg processes; and the costs of the frame memory and the lists themselves.

#include "video/sources/SourceVideoServerHvVideo.h"

#include "video/tests/support/VideoClips.h"

#include "foundation/sys/ToolStarter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// Times the video server's decoding into a client's picture lists and sets ffmpeg runs over the
// same clips beside it, so that the fps counters can be compared. Clips are encoded on first use
// and kept in function-local statics; a benchmark asks for its clip before its timed loop, so
// encoding stays out of the figures, and skips itself if the clip could not be made. The
// single-server run reuses one open server, while the many-at-once runs open everything anew
// inside each iteration. The last two benchmarks need no clip and time only the frame memory and
// the lists.
constexpr int kClipFrames = 250;
// At four bytes a pixel a 1920 x 1080 picture takes 8,294,400 bytes, so this holds two of them;
// the 250 pictures of one pass can't all stay in memory.
constexpr std::uint64_t kSlotBytes = 16588800;

video_testing::TemporaryClip& clip()
{
    // 25 fps for 10 s gives the 250 pictures of kClipFrames; a change of rate or length has to
    // change that constant too, or the fps counters are wrong.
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
    // The block size is read from the server, so the pool and the list can only be set up once the
    // clip is open. All of it happens before the loop and is not timed.
    video::FrameBlockPool pool (kSlotBytes, (std::uint64_t)server.getFrameByteSize(),
                                video::FrameStorage::Heap);
    video::SourceVideoClientImageCache cache (&pool, nullptr);
    cache.configureList (0, kSlotBytes, (std::uint32_t)server.getFrameByteSize());

    for (auto _ : state)
    {
        // The server stays open across iterations, so each one has to go back to the start;
        // otherwise the second would carry on where the first ended.
        server.seek (false, 0.0);
        benchmark::DoNotOptimize (server.decodeFrames (&cache, false, kClipFrames, false, 0, nullptr));
    }
    state.counters["fps"] =
        benchmark::Counter ((double)state.iterations() * kClipFrames, benchmark::Counter::kIsRate);
}
// Wall time is used because CPU time would cover the benchmark's own thread only and miss work
// done on decoder threads.
BENCHMARK (BM_ServerDecode1080pIntoLists)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_FfmpegToolDecode1080p (benchmark::State& state)
{
    if (!clip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    // Each iteration starts a new process, so its start and the opening of the clip count here,
    // unlike in the single-server run.
    for (auto _ : state)
        if (!video_testing::runFfmpeg ({"-threads", "2", "-i", clip().file.getFullPathName(), "-vf",
                                        "scale=1920:1080:flags=fast_bilinear", "-pix_fmt", "bgra", "-f",
                                        "null", "-"}))
            state.SkipWithError ("ffmpeg failed");
    state.counters["fps"] =
        benchmark::Counter ((double)state.iterations() * kClipFrames, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_FfmpegToolDecode1080p)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

// Clips of the many-server runs: 0 is H.264 1080p (250 frames), 1 is VP9 720p (200 frames).
constexpr int kManyFrames[] = {250, 200};

// The first call makes both clips, whichever kind is asked for. The H.264 one leaves out "-bf 0",
// so x264 may use B-frames, which are decoded in another order than they are shown.
video_testing::TemporaryClip& manyClip (int kind)
{
    static video_testing::TemporaryClip h264 (
        "1920x1080", 25, 10, {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"});
    static video_testing::TemporaryClip vp9 ("1280x720", 25, 8,
                                             {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8",
                                              "-row-mt", "1", "-tile-columns", "2", "-pix_fmt", "yuv420p"});
    return kind == 0 ? h264 : vp9;
}

// Arguments: clip kind, servers (each on a thread of its own), decoder threads per server (0: the default).
void BM_ServersDecodeAtOnce (benchmark::State& state)
{
    const auto kind = (int)state.range (0);
    const auto servers = (int)state.range (1);
    auto& source = manyClip (kind);
    if (!source.ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    // The setting is static and so shared by all servers; it is made before any of them opens.
    video::SourceVideoServerHvVideo::setDecoderThreads (
        state.range (2) > 0 ? (int)state.range (2) : video::SourceVideoServerHvVideo::kDefaultDecoderThreads);
    for (auto _ : state)
    {
        // Thread start, open, pool and list set-up and tear-down are all timed, as process start
        // is in the ffmpeg counterpart.
        std::vector<std::thread> threads;
        std::atomic<int> failed{0};
        for (int i = 0; i < servers; ++i)
            threads.emplace_back (
                [&]
                {
                    video::SourceVideoServerHvVideo server;
                    if (!server.open (source.file.getFullPathName(), false))
                    {
                        ++failed;
                        return;
                    }
                    video::FrameBlockPool pool (kSlotBytes, (std::uint64_t)server.getFrameByteSize(),
                                                video::FrameStorage::Heap);
                    // The cache keeps a pointer to the pool, so it is declared after it and
                    // destroyed first. Each thread has its own pair, so the servers share no frame
                    // memory.
                    video::SourceVideoClientImageCache cache (&pool, nullptr);
                    cache.configureList (0, kSlotBytes, (std::uint32_t)server.getFrameByteSize());
                    server.seek (false, 0.0);
                    server.decodeFrames (&cache, false, kManyFrames[kind], false, 0, nullptr);
                });
        // The threads use `source`, `kind` and `failed` by reference, so they must be joined
        // before the scope ends and before `failed` is judged.
        for (auto& thread : threads)
            thread.join();
        if (failed.load() > 0)
            return state.SkipWithError ("a server could not open the clip");
    }
    video::SourceVideoServerHvVideo::setDecoderThreads (
        video::SourceVideoServerHvVideo::kDefaultDecoderThreads);
    // With eight servers on the H.264 clip, 2 iterations x 250 x 8 give 4000 frames for "fps" and
    // 500 for "fps_per_server", both divided by the same elapsed time.
    const auto frames = (double)state.iterations() * kManyFrames[kind] * servers;
    state.counters["fps"] = benchmark::Counter (frames, benchmark::Counter::kIsRate);
    state.counters["fps_per_server"] = benchmark::Counter (frames / servers, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ServersDecodeAtOnce)
    ->ArgsProduct ({{0, 1}, {1, 8}, {1, 0}})
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (2);

// Arguments: clip kind, processes, threads per process (0: ffmpeg's own choice).
void BM_FfmpegProcessesDecodeAtOnce (benchmark::State& state)
{
    const auto kind = (int)state.range (0);
    const auto processes = (int)state.range (1);
    auto& source = manyClip (kind);
    if (!source.ok)
        return state.SkipWithError ("ffmpeg could not make the clip");
    for (auto _ : state)
    {
        std::vector<pid_t> running;
        for (int i = 0; i < processes; ++i)
        {
            juce::StringArray command{"ffmpeg", "-nostdin", "-v", "error", "-benchmark"};
            // Placed before "-i", the option applies to the input and so sets the decoder's
            // threads.
            if (state.range (2) > 0)
                command.addArray ({"-threads", juce::String (state.range (2))});
            // The servers' work: every picture converted to BGRA at its own size by the fast bilinear
            // scaler, on one thread; without "-pix_fmt" the null output would take the decoder's YUV as it
            // is.
            command.addArray ({"-i", source.file.getFullPathName(), "-filter_threads", "1", "-sws_flags",
                               "fast_bilinear", "-pix_fmt", "bgra", "-f", "null", "-"});
            const auto pid = sys::spawnTool (command, {});
            if (pid == -1)
                break;
            running.push_back (pid);
        }
        // Waiting starts only after the last spawn, so that the processes run side by side. Those
        // already started are reaped even when a later one failed to start.
        for (const auto pid : running)
            sys::reapTool (pid);
        if ((int)running.size() < processes)
            return state.SkipWithError ("ffmpeg does not start");
    }
    const auto frames = (double)state.iterations() * kManyFrames[kind] * processes;
    state.counters["fps"] = benchmark::Counter (frames, benchmark::Counter::kIsRate);
    state.counters["fps_per_process"] = benchmark::Counter (frames / processes, benchmark::Counter::kIsRate);
}
// The same grid as BM_ServersDecodeAtOnce, so each row has its counterpart there.
BENCHMARK (BM_FfmpegProcessesDecodeAtOnce)
    ->ArgsProduct ({{0, 1}, {1, 8}, {1, 0}})
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (2);

// Each block goes back within its iteration, so the pool never runs dry however many iterations
// are run.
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
    // 18 x 921,600 bytes are exactly the 16,588,800 of the list, so it is full before timing
    // starts. The times run from 0 to 680 ms, and the timed loop goes on from 720.
    for (int i = 0; i < 18; ++i, t += 40.0)
        cache.acquireForFrame (0, i, frameBytes, false, false, t, 25.0)->setTime (t);

    for (auto _ : state)
    {
        auto* image = cache.acquireForFrame (0, 0, frameBytes, false, false, t, 25.0);
        // The time is set under the lock, as publishing to a list with readers needs. No other
        // thread uses this cache, so the figure is for an uncontended lock.
        cache.lockAll();
        image->setTime (t);
        cache.unlockAll();
        t += 40.0;
    }
}
BENCHMARK (BM_AcquireForFrameAndPublishOnAFullList);

} // namespace
