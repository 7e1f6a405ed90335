// The render core on Ogre's GL render system: how long a posted request waits for the render thread, what
// an off-thread texture removal costs its caller, and how many passes the idle loop makes each second.
// Needs a display (run it under Xvfb).

#include "video/core/Core.h"
#include "video/core/VideoTextureManager.h"

#include "foundation/vice/NativeChildWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

struct RunningCore
{
    explicit RunningCore (int viewCount)
    {
        std::vector<void*> views;
        for (int i = 0; i < viewCount; ++i)
        {
            const auto window = vice::NativeChildWindow::create ({i * 650, 0, 640, 360});
            vice::NativeChildWindow::setMapped (window, true);
            windows.push_back (window);
            views.push_back (reinterpret_cast<void*> (static_cast<uintptr_t> (window)));
        }
        if (!views.empty())
            core.setOutputWindows (views);
        core.start();
        // Without a message loop the window timer never fires: the output is declared ready here.
        while (!core.isInFrameLoop() && core.isThreadRunning())
            juce::Thread::sleep (5);
        core.outputReady();
        while (core.getLoopPasses() == 0 && core.isThreadRunning())
            juce::Thread::sleep (5);
    }
    ~RunningCore()
    {
        core.stop();
        for (const auto window : windows)
            vice::NativeChildWindow::destroy (window);
    }
    bool ok() const { return core.isRunning(); }

    juce::ScopedJuceInitialiser_GUI gui;
    video::Core core{64};
    std::vector<uint64_t> windows;
};

void setPercentiles (benchmark::State& state, std::vector<double>& samplesUs)
{
    if (samplesUs.empty())
        return;
    std::sort (samplesUs.begin(), samplesUs.end());
    state.counters["p99_us"] = samplesUs[samplesUs.size() * 99 / 100];
    state.counters["worst_us"] = samplesUs.back();
}

void BM_PostToHandledLatency (benchmark::State& state)
{
    RunningCore running (0);
    if (!running.ok())
        return state.SkipWithError ("the render core did not start");
    std::vector<double> samples;
    for (auto _ : state)
    {
        juce::WaitableEvent handled;
        video::ControlMessage message (0, video::MessageId::Redraw);
        message.setWaitEvent (&handled);
        const auto start = juce::Time::getHighResolutionTicks();
        running.core.postMessage (message);
        handled.wait (-1);
        samples.push_back (
            juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6);
    }
    setPercentiles (state, samples);
}
BENCHMARK (BM_PostToHandledLatency)->Unit (benchmark::kMicrosecond)->UseRealTime();

void BM_OffThreadRemoveTexture (benchmark::State& state)
{
    auto& manager = video::VideoTextureManager::getInstance();
    manager.setRemover ([] (const std::string&) {});
    int n = 0;
    for (auto _ : state)
    {
        manager.removeTexture ("frame" + std::to_string (n++ & 63));
        if ((n & 1023) == 0)
            manager.processPendingRemovals();
    }
    manager.processPendingRemovals();
    manager.setRemover (nullptr);
}
BENCHMARK (BM_OffThreadRemoveTexture);

// One iteration is one pass of the idle loop; with views each timed-out wait asks for a frame.
void BM_IdlePasses (benchmark::State& state)
{
    RunningCore running (static_cast<int> (state.range (0)));
    if (!running.ok())
        return state.SkipWithError ("the render core did not start");
    const auto framesBefore = running.core.getRenderTree().getFramesEnded();
    for (auto _ : state)
    {
        const auto target = running.core.getLoopPasses() + 1;
        while (running.core.getLoopPasses() < target)
            juce::Thread::yield();
    }
    state.counters["frames"] = benchmark::Counter (
        running.core.getRenderTree().getFramesEnded() - framesBefore, benchmark::Counter::kIsRate);
    state.counters["passes"] =
        benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_IdlePasses)->Arg (0)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (120);

} // namespace
