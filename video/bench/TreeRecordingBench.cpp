// The render tree's recording hook on a running render core under Xvfb: the recorder's hand-over after a
// frame at 854 x 480, with the mean, p99 and worst beside the benchmark's own figure.

#include "video/ControlMessage.h"
#include "video/SamplerCoreRenderTree.h"
#include "video/TreeRecording.h"
#include "video/bench/support/RenderThreadMeasure.h"
#include "video/bench/support/RunningCore.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

namespace recording_bench
{

constexpr int kSampledPasses = 600;

/** The benchmarks' cache home and take folder, deleted afterwards. */
struct ScratchFolder
{
    ScratchFolder()
    {
        folder.createDirectory();
        ::setenv ("XDG_CACHE_HOME", folder.getChildFile ("cache").getFullPathName().toRawUTF8(), 1);
        takes.createDirectory();
    }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("selkirt-slots-bench", "", false);
    juce::File takes = folder.getChildFile ("takes");
};

/** Runs a job in the render thread's passes: the render core's pass hook. */
class PassJobs
{
public:
    /** The hook to give the core before its start. */
    std::function<void (video::SamplerCoreRenderTree&)> hook()
    {
        return [this] (video::SamplerCoreRenderTree& tree)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            if (job && !job (tree))
            {
                job = nullptr;
                finished = true;
            }
        };
    }

    /** Runs the job in every pass until it answers false, for a minute at most. Message thread. */
    void eachPass (const video::Core& core, std::function<bool (video::SamplerCoreRenderTree&)> newJob)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000.0;
        {
            const std::lock_guard<std::mutex> hold (mutex);
            finished = false;
            job = std::move (newJob);
        }
        while (!finished && core.isThreadRunning() && juce::Time::getMillisecondCounterHiRes() < deadline)
            juce::Thread::sleep (5);
        const std::lock_guard<std::mutex> hold (mutex);
        job = nullptr;
    }

private:
    std::mutex mutex;
    std::function<bool (video::SamplerCoreRenderTree&)> job;
    std::atomic<bool> finished{false};
};

// The frame-end hand-over of a running take at 854 x 480 (mode 2): one call a pass, so the cheap calls
// between the 40 ms captures and the captures' read-backs both count.
void BM_AfterRenderHandOver854x480 (benchmark::State& state)
{
    ScratchFolder scratch;
    PassJobs jobs;
    video_bench::RunningCore running (2, jobs.hook());
    if (!running.ok())
        return state.SkipWithError ("the render core did not start");
    running.core.getRenderTree().setRecordResolutionMode (2);
    running.core.postMessage (video::ControlMessage (-1, 141, scratch.takes.getFullPathName()));
    running.core.postMessage (video::ControlMessage (-1, 143, juce::String()));
    running.core.postMessage (video::ControlMessage (-1, 145));
    std::vector<double> times;
    times.reserve (kSampledPasses);
    bool recording = false;
    jobs.eachPass (running.core,
                   [&] (video::SamplerCoreRenderTree& tree)
                   {
                       auto& take = tree.getRecording();
                       recording =
                           take.isRunning() && take.getFrameWidth() == 854 && take.getFrameHeight() == 480;
                       if (!recording)
                           return true;
                       const auto start = juce::Time::getHighResolutionTicks();
                       take.afterRender();
                       times.push_back (juce::Time::highResolutionTicksToSeconds (
                           juce::Time::getHighResolutionTicks() - start));
                       return static_cast<int> (times.size()) < kSampledPasses;
                   });
    running.core.postMessage (video::ControlMessage (-1, 146));
    if (times.empty())
        return state.SkipWithError ("no take ran");
    video_bench::reportTimes (state, times, 1.0e6); // microseconds
}
BENCHMARK (BM_AfterRenderHandOver854x480)
    ->UseManualTime()
    ->Iterations (kSampledPasses)
    ->Unit (benchmark::kMicrosecond);

} // namespace recording_bench
