// The engine's video object bridging engine events to the render core: a playing pad's slot flag and four
// video-parameter messages, the announcement of 64 loaded pads after the output became ready (slot loads
// held by the core, which does not run), and a recording's preparation waiting for the running render
// thread.

#include "videobridge/Video.h"
#include "videobridge/VideoSettings.h"
#include "videobridge/bench/support/BenchVideoSession.h"

#include "engine/bench/support/BlockTimes.h"
#include "videobridge/tests/support/BridgePadLibrary.h"

#include "engine/pads/Pad.h"
#include "settings/SettingsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace video_bridge_bench
{

/** 64 pads with the same track loaded, in a library of a folder of the run's own, heard by the object. */
struct BridgeBenchRig
{
    BridgeBenchRig()
    {
        torvane_engine_video::VideoSettings::declare (settings, data);
        video = std::make_unique<torvane_engine_video::Video> (nullptr, session, &settings);
        for (int slot = 0; slot < 64; ++slot)
        {
            auto& pad = library.pad (slot / 8, slot % 8);
            session.grid[(size_t)slot] = &pad;
            library.requestLoad (pad, "tone.wav");
        }
        video_engine_testing::BridgePadLibrary::runUntil (
            [this]
            {
                for (const auto& pad : library.pads)
                    if (!video_engine_testing::BridgePadLibrary::isLoaded (*pad))
                        return false;
                return true;
            });
        for (auto& pad : library.pads)
            pad->addListener (video.get());
    }

    ~BridgeBenchRig()
    {
        for (auto& pad : library.pads)
            pad->removeListener (video.get());
        video.reset();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File data{juce::File::createTempFile ("selkirt-video-bridge-bench")};
    // Takes the folder away once everything in it is closed.
    struct Remover
    {
        juce::File folder;
        ~Remover() { folder.deleteRecursively(); }
    } remover{data};
    video_engine_testing::BridgePadLibrary library{data};
    settings::SettingsManager settings;
    video_engine_bench::BenchVideoSession session;
    std::unique_ptr<torvane_engine_video::Video> video;
};

void playingPadWithItsFivePosts (benchmark::State& state)
{
    BridgeBenchRig rig;
    auto& pad = *rig.library.pads[13];
    if (!rig.library.play (pad))
    {
        state.SkipWithError ("the pad does not play");
        return;
    }
    auto& video = *rig.video;
    int n = 0;
    for (auto _ : state)
    {
        video.playStateChanged (&pad, true);
        if ((++n & 1023) == 0)
        {
            state.PauseTiming();
            video.getCore()->stop(); // drops the queue no render thread drains here
            state.ResumeTiming();
        }
    }
    pad.stopNow();
}
BENCHMARK (playingPadWithItsFivePosts);

void announcingSixtyFourLoadedPads (benchmark::State& state)
{
    BridgeBenchRig rig;
    auto& video = *rig.video;
    for (auto _ : state)
    {
        video.coreOutputReady();
        state.PauseTiming();
        video.getCore()->stop();
        state.ResumeTiming();
    }
}
BENCHMARK (announcingSixtyFourLoadedPads)->Unit (benchmark::kMicrosecond);

void preparingARecordingWithTheRenderThreadRunning (benchmark::State& state)
{
    BridgeBenchRig rig;
    auto& video = *rig.video;
    video.layoutInitializationComplete (nullptr);
    if (!video_engine_testing::BridgePadLibrary::runUntil (
            [&] { return video.getCore() != nullptr && video.getCore()->isRunning(); }))
    {
        state.SkipWithError ("the render thread does not run");
        return;
    }
    engine_bench::timeBlocks (
        state, [&] { video.prepareNotification(); }, 200);
    video.stopVideoEngine (false, true);
}
BENCHMARK (preparingARecordingWithTheRenderThreadRunning)->Unit (benchmark::kMicrosecond);

} // namespace video_bridge_bench
