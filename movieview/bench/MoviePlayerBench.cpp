// The movie view's picture path: one minute of a 1280 x 720 H.264 clip played in real time by the movie
// player (no audio device: the wall clock times it, as in the plug-in). Reported: CPU ms per second of video,
// late pictures (shown more than 5 ms after they were due), the lateness's mean, p99 and worst, and the CPU
// as a ratio to the ffmpeg tool decoding the same file (`ffmpeg -i clip.mp4 -an -f null -`, two threads as
// the player's decoder) in the same run.

#include "movieview/MoviePlayer.h"
#include "movieview/tests/support/MovieClips.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <sys/resource.h>
#include <vector>

namespace
{

constexpr double kLateMs = 5.0;

double cpuMs (int who)
{
    rusage usage{};
    getrusage (who, &usage);
    return (static_cast<double> (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0) +
           static_cast<double> (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct Clip
{
    Clip() : file (juce::File::createTempFile (".mp4"))
    {
        ok = movie_testing::makeTestClip (file, 60.0, "1280x720");
    }
    ~Clip() { file.deleteFile(); }
    juce::File file;
    bool ok = false;
};

Clip& clip()
{
    static Clip instance;
    return instance;
}

void BM_MoviePlayback720pOneMinute (benchmark::State& state)
{
    if (!clip().ok)
        return state.SkipWithError ("ffmpeg could not make the clip");

    std::vector<double> latenessMs;
    double playerCpu = 0.0, ffmpegCpu = 0.0, seconds = 0.0;

    for (auto _ : state)
    {
        juce::WaitableEvent ready, ended;
        std::mutex lock;
        latenessMs.clear();
        latenessMs.reserve (2000);
        maquillage::MoviePlayer player (
            [&] (maquillage::MoviePlayer::Event event)
            {
                if (event == maquillage::MoviePlayer::Event::ready ||
                    event == maquillage::MoviePlayer::Event::failed)
                    ready.signal();
                else if (event == maquillage::MoviePlayer::Event::ended)
                    ended.signal();
            });
        player.setPresentationHook (
            [&] (double dueMs, double shownMs)
            {
                const std::lock_guard guard (lock);
                latenessMs.push_back (shownMs - dueMs);
            });

        player.open (clip().file);
        if (!ready.wait (30000) || !player.isReady())
            return state.SkipWithError ("the clip does not open");

        seconds = player.getDetails().length;
        const auto before = cpuMs (RUSAGE_SELF);
        player.play();
        ended.wait (static_cast<int> (seconds * 1000.0) + 30000);
        playerCpu = cpuMs (RUSAGE_SELF) - before;
        player.close();

        const auto childrenBefore = cpuMs (RUSAGE_CHILDREN);
        if (!testing_support::runToolForOutput ({"ffmpeg", "-hide_banner", "-loglevel", "error", "-threads",
                                                 "2", "-i", clip().file.getFullPathName(), "-an", "-f",
                                                 "null", "-"})
                 .ended)
            return state.SkipWithError ("ffmpeg failed");
        ffmpegCpu = cpuMs (RUSAGE_CHILDREN) - childrenBefore;
    }

    std::sort (latenessMs.begin(), latenessMs.end());
    const auto count = static_cast<double> (latenessMs.size());
    state.counters["pictures"] = count;
    state.counters["cpu_ms_per_video_s"] = playerCpu / seconds;
    state.counters["ffmpeg_cpu_ms_per_video_s"] = ffmpegCpu / seconds;
    state.counters["cpu_ratio_to_ffmpeg"] = ffmpegCpu > 0.0 ? playerCpu / ffmpegCpu : 0.0;

    if (latenessMs.empty())
        return;

    state.counters["late_pictures"] = static_cast<double> (
        std::count_if (latenessMs.begin(), latenessMs.end(), [] (double ms) { return ms > kLateMs; }));
    state.counters["lateness_mean_ms"] = std::accumulate (latenessMs.begin(), latenessMs.end(), 0.0) / count;
    state.counters["lateness_p99_ms"] = latenessMs[static_cast<size_t> (0.99 * (count - 1))];
    state.counters["lateness_worst_ms"] = latenessMs.back();
}
BENCHMARK (BM_MoviePlayback720pOneMinute)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (1);

} // namespace
