// The engine's video object on its hot paths: a polling pass's 64 media positions (render thread), a
// control write up to its queued render message and posted state, and the plug-in host exchange of a
// block in which nothing changed (audio thread). The render core exists but does not run.

#include "videobridge/Video.h"
#include "videobridge/VideoSettings.h"
#include "videobridge/bench/support/BenchVideoSession.h"

#include "engine/bench/support/BlockTimes.h"
#include "engine/graph/EngineContext.h"
#include "engine/graph/BeatClock.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "videobridge/tests/support/HostParameterDouble.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/NormalValueControl.h"
#include "control/ControlCommand.h"
#include "settings/SettingsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace video_object_bench
{

/** The control centre's posting: counts the states. */
struct CountingHost : control::ControllableHost
{
    // Registers itself as the current host for its lifetime, so control writes made meanwhile post
    // their states here.
    CountingHost() { setCurrent (this); }
    ~CountingHost() override { setCurrent (nullptr); }
    void applyNormal (control::NormalValueControl&, const control::ControlCommand&,
                      control::ControlValue&) override
    {
    }
    void postState (const control::ControlState&) override { ++posted; }
    long posted = 0;
};


/** The video object with 64 pads, each on a prepared processor. */
struct VideoBenchRig
{
    VideoBenchRig()
        : data (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("selkirt-video-bench")),
          padSession (data)
    {
        torvane_engine_video::VideoSettings::declare (settings, data);
        for (int slot = 0; slot < 64; ++slot)
        {
            // The processor is prepared before its pad gets it, and both stay in vectors of unique
            // pointers, so the raw pointers given to the pad and the grid stay valid as the
            // vectors grow.
            processors.push_back (
                std::make_unique<torvane_engine::PadAudioProcessor> ("Pad", false, padSession.context));
            processors.back()->prepareToPlay (44100.0, 256);
            pads.push_back (std::make_unique<torvane_engine::Pad> (padSession, nullptr, slot / 8,
                                                                   torvane_engine::Pad::loopGrid, slot % 8));
            pads.back()->setAudioProcessor (processors.back().get());
            // The index is column * 8 + row, as BenchVideoSession::getPad computes it: slot 13 is
            // column 1, row 5.
            session.grid[(size_t)slot] = pads.back().get();
        }
        video = std::make_unique<torvane_engine_video::Video> (nullptr, session, &settings);
    }

    ~VideoBenchRig()
    {
        // The video object goes first, while the pads, session and settings it was built over
        // still exist. The pads then let go of their processors before either is destroyed.
        video.reset();
        for (auto& pad : pads)
            pad->setAudioProcessor (nullptr);
    }

    // The member order matters: JUCE starts first and ends last, the host is in place before the
    // video object is made, and data is ready before padSession is built from it.
    juce::ScopedJuceInitialiser_GUI juce;
    CountingHost host;
    juce::File data;
    pad_test::PadSessionDouble padSession;
    settings::SettingsManager settings;
    video_engine_bench::BenchVideoSession session;
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> processors;
    std::vector<std::unique_ptr<torvane_engine::Pad>> pads;
    std::unique_ptr<torvane_engine_video::Video> video;
};

void pollingPassPositions (benchmark::State& state)
{
    VideoBenchRig rig;
    auto& video = *rig.video;
    // Kept outside the timed block and passed to DoNotOptimize, so the compiler cannot drop the 64
    // reads as unused.
    double sum = 0.0;
    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  for (int slot = 0; slot < 64; ++slot)
                                      sum += video.getPadMediaPosition (slot);
                                  benchmark::DoNotOptimize (sum);
                              });
}
BENCHMARK (pollingPassPositions);

void controlWriteToPostedMessage (benchmark::State& state)
{
    VideoBenchRig rig;
    auto& video = *rig.video;
    int n = 0;
    for (auto _ : state)
    {
        // Alternates 0.75 and 0.25, starting with 0.75, so no write repeats the value before it.
        video.setVideoFxParamX ((n & 1) != 0 ? 0.25 : 0.75);
        // True once in 4096 writes, which bounds the queue's growth; stopping the core is kept out
        // of the measured time.
        if ((++n & 4095) == 0)
        {
            state.PauseTiming();
            video.getCore()->stop(); // drops the queue no render thread drains here
            state.ResumeTiming();
        }
    }
    // The total since the rig was built, not a count per iteration; states posted while the video
    // object was being constructed are in it too.
    state.counters["states"] = (double)rig.host.posted;
}
BENCHMARK (controlWriteToPostedMessage);

void hostExchangeWithNothingChanged (benchmark::State& state)
{
    VideoBenchRig rig;
    auto& video = *rig.video;
    video_engine_testing::HostParameterDouble on (0.0f), x, y;
    const torvane_engine::Video::HostParameters parameters{&on, &x, &y};
    video.setHostParameters (&parameters);
    // One exchange ahead of the timing, so the measured calls find the parameters already
    // synchronised.
    video.syncHostParameters();
    engine_bench::timeBlocks (state, [&] { video.syncHostParameters(); });
    // The parameters are locals declared after the rig and die before it, so the video object must
    // let go of them here.
    video.setHostParameters (nullptr);
}
BENCHMARK (hostExchangeWithNothingChanged);

} // namespace video_object_bench
