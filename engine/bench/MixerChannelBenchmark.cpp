// The mixer channel's two hot paths: the parameter notification a group sends from the audio thread (four
// threads notifying one channel at once, as the audio, MIDI, OSC and main threads may), and the message
// thread's 33 ms pass over ten channels (a volume and EQ change of each group, which the channel hears at
// once, then the update and the meter step of each channel). Beside the mean the pass reports the 99th
// percentile and the worst, timed on the thread's CPU clock apart from the timed loop.

#include "engine/core/DeviceMapper.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/tests/support/PadTestRig.h"

#include "effects/BypassScratch.h"

#include "engine/bench/support/BlockTimes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace mixer_channel_benchmark
{

constexpr double kMixerBenchRate = 44100.0;
constexpr int kMixerBenchBlock = 512;

/** Ten loop-column groups of the video edition and their channels, without a session. */
struct ChannelSet
{
    explicit ChannelSet (int count)
    {
        fx::prepareBypassScratch (4096);
        ProductFeatures features;
        features.selkirt = true;
        for (int c = 0; c < count; ++c)
        {
            groups.push_back (std::make_unique<torvane_engine::GroupAudioProcessor> (
                "Col" + juce::String (c + 1), c, 0, nullptr, nullptr, context, features));
            groups.back()->prepareToPlay (kMixerBenchRate, kMixerBenchBlock);
            channels.push_back (
                std::make_unique<torvane_engine::MixerChannel> (mapper, c, nullptr, features));
            channels.back()->attachGroup (groups.back().get());
        }
    }

    ~ChannelSet()
    {
        channels.clear();
        for (auto& group : groups)
            group->releaseResources();
        fx::releaseBypassScratch();
    }

    juce::ScopedJuceInitialiser_GUI juceRunning; // the message manager the channels' timers need
    pad_test::TestEngineContext context;
    torvane_engine::DeviceMapper mapper;
    std::vector<std::unique_ptr<torvane_engine::GroupAudioProcessor>> groups;
    std::vector<std::unique_ptr<torvane_engine::MixerChannel>> channels;
};

// Made by the first thread before the timed loop and deleted after it: the loop's start and end are
// where all threads meet.
std::unique_ptr<ChannelSet> sharedSet;

void BM_ParameterNotification (benchmark::State& state)
{
    if (state.thread_index() == 0)
        sharedSet = std::make_unique<ChannelSet> (1);
    const int index = state.thread_index() % 2 == 0 ? 1 : 3; // volume, or the EQ's high band

    for (auto _ : state)
        sharedSet->channels[0]->audioProcessorParameterChanged (sharedSet->groups[0].get(), index, 0.5f);

    if (state.thread_index() == 0)
        sharedSet.reset();
}
BENCHMARK (BM_ParameterNotification)->Threads (1)->Threads (4)->UseRealTime();

void BM_TenChannelPass (benchmark::State& state)
{
    ChannelSet set (10);
    float level = 0.5f;

    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  level = level > 0.6f ? 0.5f : level + 0.01f;
                                  for (size_t c = 0; c < set.channels.size(); ++c)
                                  {
                                      set.groups[c]->setVolume (level);
                                      set.groups[c]->setEqBand (1, level);
                                  }
                                  for (auto& channel : set.channels)
                                  {
                                      channel->deliverPendingUpdate();
                                      channel->stepMeter();
                                  }
                              });
}
BENCHMARK (BM_TenChannelPass)->Unit (benchmark::kMicrosecond);

} // namespace mixer_channel_benchmark
