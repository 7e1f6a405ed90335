#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/MixerEncodings.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PadPlayMode.h"
#include "engine/tests/support/PadTestRig.h"
#include "engine/tests/support/SessionProcessorRig.h"

#include "audio/VuMeterAudioProcessor.h"
#include "effects/BiFilterFx.h"
#include "effects/BypassScratch.h"
#include "effects/LoopRollFx.h"
#include "effects/MiniFx.h"
#include "effects/MultiMacroFx.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace group_processor_test
{

using Group = torvane_engine::GroupAudioProcessor;
using Pad = torvane_engine::PadAudioProcessor;

constexpr double kGroupRate = 44100.0;
constexpr int kGroupBlock = 256;
/** What the column's EQ and filter, neutral but not stateless, add for a block after a level change. */
constexpr float kSettle = 5e-4f;

/** A pad processor that plays a constant level (or a running count), so the group's shaping shows. */
class LevelPad final : public Pad
{
public:
    LevelPad (torvane_engine::EngineContext& padContext, float levelToPlay)
        : Pad ("LevelPad", false, padContext), level (levelToPlay)
    {
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            float* samples = buffer.getWritePointer (c);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                samples[i] = counting ? (float)(count + i) : level;
        }
        count += buffer.getNumSamples();
    }

    float level;
    bool counting = false;
    int64_t count = 0;
};

ProductFeatures groupFeatures (bool selkirt, bool drumming)
{
    ProductFeatures features;
    features.selkirt = selkirt;
    features.drumming = drumming;
    return features;
}

/** A "Hand" group fed by one constant pad (or real pads), rendered block by block under the audio lock. */
struct GroupRig
{
    explicit GroupRig (int padCount = 0, bool drum = true, brio::MiniFx* mini = nullptr,
                       fx::LoopRollFx* roll = nullptr)
        : out (2, kGroupBlock)
    {
        fx::prepareBypassScratch (4096);
        context.clock.setSampleRate (kGroupRate);
        const auto features = groupFeatures (true, true);
        group = std::make_unique<Group> (drum ? "Hand1" : "Col1", drum ? 8 : 0, padCount, mini, roll, context,
                                         features);
        if (drum)
        {
            pad = new LevelPad (context, 0.25f);
            group->addPadProcessor (pad);
        }
        group->prepareToPlay (kGroupRate, kGroupBlock);
    }

    ~GroupRig()
    {
        group->releaseResources();
        group.reset();
        fx::releaseBypassScratch();
    }

    const juce::AudioBuffer<float>& render()
    {
        const juce::ScopedLock audio (context.lock);
        out.clear();
        group->processBlock (out, midi);
        return out;
    }

    float at (int i) const { return out.getSample (0, i); }

    pad_test::TestEngineContext context;
    std::unique_ptr<Group> group;
    LevelPad* pad = nullptr;
    juce::AudioBuffer<float> out;
    juce::MidiBuffer midi;
};

/** The drum grid's answer, for the "Hand" groups. */
struct AreaContext : pad_test::TestEngineContext
{
    bool isDrumPadActive (const Pad*) noexcept override { return inside; }
    bool inside = true;
};

} // namespace group_processor_test

using namespace group_processor_test;

TEST (GroupAudioProcessor, ItRegistersElevenParametersAndNamesItsStretchingPads)
{
    pad_test::TestEngineContext context;
    Group column ("Col1", 0, 3, nullptr, nullptr, context, groupFeatures (false, false));
    const char* names[11] = {"Gain",           "Volume",   "Mute", "EqHi",       "EqMid",
                             "EqLow",          "BiFilter", "Roll", "Roll Value", "Need FFT On Past",
                             "Need Past Audio"};
    const float defaults[11] = {0.5f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_EQ (column.getNumParameters(), 11);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ (column.getParameterName (i), names[i]);
        EXPECT_EQ (column.getParameter (i), defaults[i]);
        EXPECT_EQ (column.toLocalIndex (i), i);
    }
    EXPECT_EQ (column.toLocalIndex (11), -1);
    EXPECT_EQ (column.toLocalIndex (-1), -1);
    ASSERT_EQ (column.getNumPadProcessors(), 3);
    EXPECT_EQ (column.getMixedPadCount(), 3);
    EXPECT_EQ (column.getPadProcessor (0)->getName(), "Col1Pad1");
    EXPECT_EQ (column.getPadProcessor (2)->getName(), "Col1Pad3");
    EXPECT_TRUE (column.getPadProcessor (0)->isTimeStretchEnabled());
    EXPECT_EQ (column.getPadProcessor (3), nullptr);
    EXPECT_EQ (column.getPadProcessor (-1), nullptr);
    EXPECT_FALSE (column.isDrumGroup());

    // Drum groups begin at the tenth column without "Selkirt", at the eighth with it.
    EXPECT_TRUE (
        Group ("Hand1", 10, 0, nullptr, nullptr, context, groupFeatures (false, true)).isDrumGroup());
    EXPECT_FALSE (Group ("Col9", 8, 0, nullptr, nullptr, context, groupFeatures (false, true)).isDrumGroup());
    Group hand ("Hand1", 8, 1, nullptr, nullptr, context, groupFeatures (true, true));
    EXPECT_TRUE (hand.isDrumGroup());
    EXPECT_FALSE (hand.getPadProcessor (0)->isTimeStretchEnabled());

    column.setActivePadCount (1);
    EXPECT_EQ (column.getMixedPadCount(), 1);
    column.setActivePadCount (7);
    EXPECT_EQ (column.getMixedPadCount(), 3);
}

TEST (GroupAudioProcessor, UnityGainLeavesTheMixUntouchedAndAChangeRampsOverOneBlock)
{
    GroupRig rig;
    for (int b = 0; b < 4; ++b)
        rig.render();
    for (int i = 0; i < kGroupBlock; ++i)
        ASSERT_EQ (rig.at (i), 0.25f) << i; // no multiply, and EQ and filter neutral

    rig.group->setVolume (0.5f);
    rig.render();
    for (int i = 0; i < kGroupBlock; i += 37)
        EXPECT_NEAR (rig.at (i), 0.25f * (1.0f - 0.5f * (float)i / kGroupBlock), kSettle) << i;
    rig.render();
    EXPECT_NEAR (rig.at (0), 0.125f, kSettle);
    EXPECT_NEAR (rig.at (kGroupBlock - 1), 0.125f, kSettle);

    rig.group->setGainDb (6.0);
    rig.render();
    const float target = 0.5f * 2.0f * torvane_engine::decibelsToGain (6.0);
    EXPECT_NEAR (rig.at (0), 0.125f, kSettle);
    EXPECT_NEAR (rig.at (kGroupBlock - 1),
                 0.25f * (0.5f + (target - 0.5f) * (float)(kGroupBlock - 1) / kGroupBlock), kSettle);
    rig.render();
    EXPECT_NEAR (rig.at (100), 0.25f * target, kSettle);
}

TEST (GroupAudioProcessor, MutingRampsDownThenAddsNothingAndUnmutingRampsUp)
{
    GroupRig rig;
    rig.render();
    rig.group->setMuted (true);
    rig.render();
    EXPECT_EQ (rig.group->getLocalParameter (Group::muteParam), 1.0f);
    EXPECT_NEAR (rig.at (0), 0.25f, 1e-6f);
    EXPECT_NEAR (rig.at (kGroupBlock - 1), 0.25f / kGroupBlock, 1e-6f);
    rig.render();
    EXPECT_EQ (rig.out.getMagnitude (0, kGroupBlock), 0.0f);
    EXPECT_GT (rig.group->getVuMeter().getLevel (-1), 0.0f); // the meter still hears the column

    rig.group->setMuted (false);
    rig.render();
    EXPECT_EQ (rig.at (0), 0.0f);
    EXPECT_NEAR (rig.at (kGroupBlock - 1), 0.25f * (kGroupBlock - 1) / kGroupBlock, 1e-6f);
    rig.render();
    EXPECT_EQ (rig.at (0), 0.25f);

    // Off and on again between two blocks: no ramp.
    rig.group->setMuted (true);
    rig.group->setMuted (false);
    rig.render();
    EXPECT_EQ (rig.at (0), 0.25f);
    EXPECT_EQ (rig.at (kGroupBlock - 1), 0.25f);

    // The soloed group ignores the user's mute.
    rig.group->setSoloed (true);
    rig.group->setMuted (true);
    rig.render();
    EXPECT_EQ (rig.group->getLocalParameter (Group::muteParam), 0.0f);
}

TEST (GroupAudioProcessor, SwitchingOffMutesFromTheBlockAfterAndSwitchingOnFadesInFromSilence)
{
    GroupRig rig;
    rig.render();
    rig.group->requestSwitchOn(); // already On: nothing
    EXPECT_EQ (rig.group->getSwitchState(), Group::On);
    rig.group->requestSwitchOff();
    EXPECT_EQ (rig.group->getSwitchState(), Group::SwitchingOff);
    rig.render();
    EXPECT_EQ (rig.group->getSwitchState(), Group::Off);
    EXPECT_EQ (rig.group->getLocalParameter (Group::muteParam), 0.0f);
    EXPECT_EQ (rig.at (kGroupBlock - 1), 0.25f);
    rig.render();
    EXPECT_EQ (rig.group->getLocalParameter (Group::muteParam), 1.0f);
    EXPECT_NEAR (rig.at (kGroupBlock - 1), 0.25f / kGroupBlock, 1e-6f);
    rig.render();
    EXPECT_EQ (rig.out.getMagnitude (0, kGroupBlock), 0.0f);

    rig.group->requestSwitchOff(); // Off: nothing
    rig.group->requestSwitchOn();
    rig.render();
    EXPECT_EQ (rig.group->getSwitchState(), Group::On);
    EXPECT_EQ (rig.group->getLocalParameter (Group::muteParam), 0.0f);
    // The gain restarts from 0 and the unmute ramps from 0: both factors rise over the block.
    EXPECT_EQ (rig.at (0), 0.0f);
    const float x = (float)(kGroupBlock - 1) / kGroupBlock;
    EXPECT_NEAR (rig.at (kGroupBlock - 1), 0.25f * x * x, kSettle);
    rig.render();
    EXPECT_NEAR (rig.at (0), 0.25f, kSettle);
}

TEST (GroupAudioProcessor, RecordingOrInactivePadsAddSilenceWhileMeterMuteAndRingRun)
{
    for (const bool recording : {false, true})
    {
        SCOPED_TRACE (recording);
        AreaContext context;
        context.inside = recording;
        Group hand ("Hand1", 8, 0, nullptr, nullptr, context, groupFeatures (true, true));
        auto* pad = new LevelPad (context, 0.25f);
        hand.addPadProcessor (pad);
        hand.addPadProcessor (pad); // once only
        EXPECT_EQ (hand.getNumPadProcessors(), 1);
        pad->setRecording (recording);
        fx::prepareBypassScratch (kGroupBlock);
        hand.prepareToPlay (kGroupRate, kGroupBlock);
        EXPECT_TRUE (pad->isPrepared()); // prepared with the group
        hand.setLocalParameter (Group::needPastAudioParam, false, 1.0f);
        juce::AudioBuffer<float> out (2, kGroupBlock);
        juce::MidiBuffer midi;
        for (int b = 0; b < 3; ++b)
        {
            out.clear();
            hand.processBlock (out, midi);
            EXPECT_EQ (out.getMagnitude (0, kGroupBlock), 0.0f);
            if (b == 0)
                hand.setMuted (true);
        }
        EXPECT_EQ (hand.getPastAudioReady(), 3 * kGroupBlock);
        EXPECT_EQ (hand.getLocalParameter (Group::muteParam), 1.0f); // muted after the first block
        EXPECT_EQ (hand.getVuMeter().getLevel (-1), 0.0f);

        context.inside = true;
        pad->setRecording (false);
        hand.setMuted (false);
        out.clear();
        hand.processBlock (out, midi);
        EXPECT_GT (out.getMagnitude (0, kGroupBlock), 0.2f);
        EXPECT_GT (hand.getVuMeter().getLevel (-1), 0.0f);

        hand.removePadProcessor (pad);
        EXPECT_EQ (hand.getNumPadProcessors(), 0);
        EXPECT_EQ (hand.getMixedPadCount(), 0);
        hand.releaseResources();
        delete pad;
        fx::releaseBypassScratch();
    }
}

TEST (GroupAudioProcessor, TheColumnFilterEngagesAwayFromTheMiddleAndTheRollFollowsTheTempo)
{
    core::Ref<fx::LoopRollFx> roll (new fx::LoopRollFx (new audio::LoopRollUnit (2, false)));
    roll->prepare ({kGroupRate, kGroupBlock});
    GroupRig rig (0, true, nullptr, roll.get());
    auto& macro = rig.group->getBiFilter();
    auto& filter = macro.getInnerFx();

    struct Case
    {
        float value;
        double active;
    };
    for (const auto& c : {Case{0.6f, 1.0}, Case{0.503f, 0.5}, Case{0.4f, 0.0}, Case{0.5f, 0.5}})
    {
        SCOPED_TRACE (c.value);
        rig.group->setLocalParameter (Group::biFilterParam, false, c.value);
        rig.render();
        EXPECT_EQ (filter.getTweak (1).getValue(), c.active);
        EXPECT_EQ (macro.getMacroTweaks().getTweak (1).getValue (0), (double)c.value);
        EXPECT_EQ (macro.getMacroTweaks().getTweak (1).getValue (1), (double)c.value);
    }

    rig.group->setTempo (120.0);
    rig.group->setLocalParameter (Group::rollValueParam, false, 0.3f);
    rig.render();
    EXPECT_EQ (rig.group->getLastRollMs(), 0.0f); // "Roll" off
    rig.group->setLocalParameter (Group::rollParam, false, 1.0f);
    rig.render();
    EXPECT_NEAR (rig.group->getLastRollMs(), 166.6667f, 1e-3f);
    EXPECT_NEAR (roll->getTweak (0).getValue(), (500.0 / 3.0 - 10.0) / 5990.0, 1e-6);
    rig.render();
    EXPECT_EQ (roll->getState(), fx::Fx::on);
    rig.group->setLocalParameter (Group::rollParam, false, 0.0f);
    rig.render();
    EXPECT_EQ (rig.group->getLastRollMs(), 0.0f);
    rig.render();
    EXPECT_EQ (roll->getState(), fx::Fx::off);

    struct Beats
    {
        float value;
        double beats;
    };
    for (const auto& c : {Beats{0.0f, 1.0 / 16}, Beats{0.05f, 1.0 / 16}, Beats{0.25f, 0.25},
                          Beats{0.9f, 16.0}, Beats{1.0f, 0.0}})
        EXPECT_EQ (Group::rollValueToBeats (c.value), c.beats) << c.value;
    rig.group->releaseResources();
    roll->release();
}

TEST (GroupAudioProcessor, TheRingKeepsTheNewestRingfulAndTheSpectrumFillsAtMost1024)
{
    GroupRig rig;
    rig.pad->counting = true;
    const int capacity = (int)(kGroupRate * 12.8);
    EXPECT_EQ (rig.group->getPastAudioCapacity(), capacity);
    rig.group->setLocalParameter (Group::needFftParam, false, 1.0f);
    const int blocks = capacity / kGroupBlock + 40;
    for (int b = 0; b < blocks; ++b)
        rig.render();
    EXPECT_EQ (rig.group->getPastAudioReady(), capacity);

    // The group's signal is the pad's count (unity gain, neutral EQ and filter): the newest frames end
    // with the last sample rendered.
    std::vector<float> past (4096, -1.0f);
    EXPECT_EQ (rig.group->readPastAudio (past.data(), 4096, 1), 4096);
    const float last = (float)(blocks * kGroupBlock - 1);
    EXPECT_NEAR (past[4095], last, 0.5f);
    EXPECT_NEAR (past[0], last - 4095.0f, 0.5f);
    EXPECT_EQ (rig.group->readPastAudio (past.data(), 4096, 2), 0);
    EXPECT_EQ (rig.group->readPastAudio (past.data(), 0, 0), 0);
    EXPECT_EQ (rig.group->readPastAudio (past.data(), -3, 0), 0);

    std::vector<float> spectrum (2000, -1.0f);
    EXPECT_EQ (rig.group->getSpectrum (spectrum.data(), 2000, 0.0f), 1024);
    EXPECT_GT (spectrum[0], 0.0f); // a ramp is mostly low frequencies
    EXPECT_EQ (spectrum[1024], -1.0f);
    EXPECT_EQ (spectrum[1999], -1.0f);
}

TEST (GroupAudioProcessor, AReadBeforeTheRingFillsZeroesWhatIsNotThereYet)
{
    torvane_engine::FFTProvider provider;
    std::vector<float> out (8, -1.0f);
    EXPECT_EQ (provider.readPastAudio (out.data(), 8, 0), 0); // not prepared
    EXPECT_EQ (out[0], 0.0f);
    provider.prepare (1000.0);
    EXPECT_EQ (provider.getPastAudioCapacity(), 12800);
    juce::AudioBuffer<float> block (1, 5);
    for (int i = 0; i < 5; ++i)
        block.setSample (0, i, (float)(i + 1));
    provider.pushPastAudio (block);
    std::fill (out.begin(), out.end(), -1.0f);
    EXPECT_EQ (provider.readPastAudio (out.data(), 8, 1), 5); // a mono block feeds both channels
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[4], 5.0f);
    EXPECT_EQ (out[5], 0.0f);
    EXPECT_EQ (out[7], 0.0f);
    provider.computeSpectrum(); // fewer than 2048 frames: nothing
    std::vector<float> spectrum (4, 1.0f);
    EXPECT_EQ (provider.getSpectrum (spectrum.data(), 4, 0.5f), 1024);
    EXPECT_EQ (spectrum[0], 0.5f); // blended with the zero spectrum
    provider.release();
    EXPECT_EQ (provider.getPastAudioCapacity(), 0);
}

TEST (GroupAudioProcessor, ADeviceRestartWaitsForTheRenderThreadsReadAndNeverFreesUnderIt)
{
    // The ring and the spectrum are freed and remade while a render thread reads them (under the address
    // sanitizer a read of freed memory ends the run).
    torvane_engine::FFTProvider provider;
    provider.prepare (8000.0);
    juce::AudioBuffer<float> block (2, 4096);
    for (int i = 0; i < block.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            block.setSample (c, i, 0.5f);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> wrong{0};
    std::thread render (
        [&]
        {
            std::vector<float> spectrum (1024);
            std::vector<float> past (4096);
            while (!done.load())
            {
                provider.getSpectrum (spectrum.data(), 1024, 0.5f);
                const int r = provider.readPastAudio (past.data(), 4096, 0);
                for (int i = 0; i < r; ++i)
                    if (past[(size_t)i] != 0.5f)
                    {
                        ++wrong;
                        break;
                    }
                ++reads;
            }
        });
    for (int restart = 0; restart < 300 || (reads.load() < 300 && restart < 30000); ++restart)
    {
        provider.pushPastAudio (block);
        provider.computeSpectrum();
        provider.release();
        provider.prepare (restart % 2 == 0 ? 4000.0 : 8000.0);
        provider.pushPastAudio (block);
    }
    done = true;
    render.join();
    EXPECT_GE (reads.load(), 300);
    EXPECT_EQ (wrong.load(), 0);
}

TEST (GroupAudioProcessor, RealPadsThroughEqFilterMiniEffectAndRollAllocateNothingInTheSteadyState)
{
    pad_test::TestEngineContext context;
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory (catalogs.data());
    brio::MiniFx mini (factory, 1);
    core::Ref<fx::LoopRollFx> roll (new fx::LoopRollFx (new audio::LoopRollUnit (2, false)));
    fx::prepareBypassScratch (4096);
    mini.prepare ({kGroupRate, kGroupBlock});
    roll->prepare ({kGroupRate, kGroupBlock});
    context.clock.setSampleRate (kGroupRate);
    context.clock.setTempo (false, 120.0);

    Group column ("Col1", 0, 2, &mini, roll.get(), context, groupFeatures (true, false));
    for (int p = 0; p < 2; ++p)
        column.getPadProcessor (p)->setMediaSource (
            pad_test::makeFunctionMedia (pad_test::padSine (p == 0 ? 440.0 : 660.0), 88200), 4, 120.0);
    column.prepareToPlay (kGroupRate, kGroupBlock);
    context.clock.start (0.0);
    for (int p = 0; p < 2; ++p)
    {
        column.getPadProcessor (p)->followClockTempo (context.clock);
        column.getPadProcessor (p)->startPlayback (false);
    }
    column.setLocalParameter (Group::needFftParam, false, 1.0f);
    column.setLocalParameter (Group::biFilterParam, false, 0.3f);
    column.setEqBand (2, 0.7f);
    EXPECT_EQ (column.getLocalParameter (Group::eqHiParam), 0.7f);
    EXPECT_NE (column.getEqBand (2), column.getEqBand (0));
    EXPECT_EQ (column.getEqBand (3), 0.0f);
    mini.setPower (true, true);

    juce::AudioBuffer<float> out (2, kGroupBlock);
    juce::MidiBuffer midi;
    const auto render = [&]
    {
        context.clock.advance (out);
        const juce::ScopedLock audio (context.lock);
        out.clear();
        column.processBlock (out, midi);
    };
    for (int b = 0; b < 60; ++b)
        render();
    EXPECT_GT (out.getMagnitude (0, kGroupBlock), 0.05f);
    EXPECT_GT (column.getDisplayLevel(), 0.3f);

    {
        testing_support::ScopedRealtimeCheck realtime;
        for (int b = 0; b < 100; ++b)
            render();
        EXPECT_EQ (realtime.getAllocationCount(), 0);
        EXPECT_EQ (realtime.getReleaseCount(), 0);
    }

    // 440 Hz lies in bin 440 / (44100 / 2048) = 20.4.
    std::vector<float> spectrum (1024);
    column.getSpectrum (spectrum.data(), 1024, 0.0f);
    const auto peak = std::max_element (spectrum.begin() + 5, spectrum.begin() + 200) - spectrum.begin();
    EXPECT_GE (peak, 19);
    EXPECT_LE (peak, 32);

    // Only a larger block than prepared grows the buffers.
    juce::AudioBuffer<float> large (2, 2 * kGroupBlock);
    large.clear();
    column.processBlock (large, midi);
    EXPECT_GT (large.getMagnitude (0, 2 * kGroupBlock), 0.0f);

    column.releaseResources();
    mini.release();
    roll->release();
    fx::releaseBypassScratch();
}

TEST (GroupAudioProcessor, ARenderThreadReadsSpectrumAndPastAudioWhileBlocksRun)
{
    GroupRig rig;
    rig.pad->counting = true;
    rig.group->setLocalParameter (Group::needFftParam, false, 1.0f);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread render (
        [&]
        {
            std::vector<float> spectrum (1024);
            std::vector<float> past (3000);
            while (!done.load())
            {
                rig.group->getSpectrum (spectrum.data(), 1024, 0.5f);
                const int r = rig.group->readPastAudio (past.data(), 3000, reads.load() % 2);
                // The copy is the pad's count: each frame one more than the one before.
                for (int i = 1; i < r; ++i)
                    if (std::abs (past[(size_t)i] - past[(size_t)i - 1] - 1.0f) > 0.25f)
                    {
                        ++torn;
                        break;
                    }
                ++reads;
            }
        });
    // Blocks keep coming until the reader has read often enough (at most 30,000 blocks, 174 s of audio).
    for (int b = 0; b < 3000 || (reads.load() < 50 && b < 30000); ++b)
        rig.render();
    EXPECT_GE (reads.load(), 50);
    done = true;
    render.join();
    EXPECT_EQ (torn.load(), 0);
}

namespace group_processor_test
{

/** The index of the mini effect's preset `name`, or -1. */
int presetIndex (const brio::MiniFx& mini, const juce::String& name)
{
    std::vector<brio::MiniFx::PresetName> names;
    mini.getPresetNames (names);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].name == name)
            return (int)i;
    return -1;
}

/** A column of real pads (the first playing a short tone, a sine on a DC step, so it sounds from its first
    frame; the others loaded with it and stopped) through the column's EQ, filter, mini effect and roll, on
    its own clock, skipping its stages at rest or running every one of them. The mini effect plays `preset`
    (else its first) and follows the clock's tempo after each block, as the session has it. */
struct RealColumn
{
    explicit RealColumn (bool skipAtRest, const char* preset = nullptr, int pads = 1)
        : factory (catalogs.data()), mini (factory, 1),
          roll (new fx::LoopRollFx (new audio::LoopRollUnit (2, false))),
          column ("Col1", 0, pads, &mini, roll.get(), context, groupFeatures (true, false)),
          out (2, kGroupBlock)
    {
        // Chosen before the slot is prepared, the preset is in place at once: chosen after, it waits for
        // the next block, and a value set meanwhile goes to the message thread, which no rig here runs.
        if (preset != nullptr)
            mini.setEffect (presetIndex (mini, preset));
        mini.setBeatClock (&context.clock);
        mini.prepare ({kGroupRate, kGroupBlock});
        roll->prepare ({kGroupRate, kGroupBlock});
        context.clock.setSampleRate (kGroupRate);
        context.clock.setTempo (false, 120.0);
        column.setSkipsStagesAtRest (skipAtRest);
        for (int p = 0; p < pads; ++p)
        {
            pad (p).setMediaSource (
                pad_test::makeFunctionMedia (
                    [] (juce::int64 f) { return 0.2f + 0.2f * (float)std::sin (0.06 * (double)f); }, 4410),
                1, 240.0);
            pad (p).setPlayMode (1);
            pad (p).setLooping (false);
        }
        column.prepareToPlay (kGroupRate, kGroupBlock);
        context.clock.start (0.0);
        for (int p = 0; p < pads; ++p)
            pad (p).followClockTempo (context.clock);
        target.processor = &pad();
        pad().createQuantizedAction (&target);
    }

    ~RealColumn()
    {
        column.releaseResources();
        mini.release();
        roll->release();
    }

    Pad& pad (int index = 0) { return *column.getPadProcessor (index); }

    const juce::AudioBuffer<float>& render()
    {
        context.clock.advance (out);
        const juce::ScopedLock audio (context.lock);
        out.clear();
        column.processBlock (out, midi);
        mini.syncToClock();
        return out;
    }

    pad_test::TestEngineContext context;
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory;
    brio::MiniFx mini;
    core::Ref<fx::LoopRollFx> roll;
    Group column;
    session_rig::StartOnGrid target;
    juce::AudioBuffer<float> out;
    juce::MidiBuffer midi;
};

/** Where a block started on the beat first rises above a floor. */
struct Onset
{
    int index = -1;         // in the block; -1 for none
    juce::int64 frame = -1; // the session's frame
    juce::int64 beat = -1;  // the frame of the beat after where the clock stood before the block
    float peak = 0.0f;      // the block's peak from the onset on
};

/** The onset of the block ending at frame end, rendered from the clock at beforeMs (on 500 ms beats). */
Onset findOnset (const juce::AudioBuffer<float>& block, juce::int64 end, double beforeMs, float floor)
{
    Onset onset;
    for (int i = 0; i < kGroupBlock; ++i)
        if (std::abs (block.getSample (0, i)) > floor)
        {
            const double beatMs = std::ceil (beforeMs / 500.0) * 500.0;
            onset.index = i;
            onset.frame = end - kGroupBlock + i;
            onset.beat =
                end - kGroupBlock + (juce::int64)std::llround ((beatMs - beforeMs) * kGroupRate / 1000.0);
            onset.peak = block.getMagnitude (0, i, kGroupBlock - i);
            break;
        }
    return onset;
}

} // namespace group_processor_test

TEST (GroupAudioProcessor,
      AColumnAtRestLeavesOutItsEqYetSoundsFrameForFrameAsEveryStageWouldThroughPlayStopAndPlay)
{
    struct Case
    {
        const char* name;
        bool rings; // a tail sounds after the pad's own fade
        std::function<void (RealColumn&)> set;
        const char* preset = nullptr; // the mini effect's, when not its first
    };
    // A delay's or a reverb's wet level follows the value's x, dry only at 0: they are heard with it up.
    const auto valueUpAndOn = [] (RealColumn& c)
    {
        c.mini.setValueX (0.7);
        c.mini.setValueY (0.7);
        c.mini.setPower (true, true);
    };
    const std::vector<Case> cases{
        {"a boosted EQ", true, [] (RealColumn& c) { c.column.setEqBand (0, 0.95f); }},
        {"an EQ kill", true, [] (RealColumn& c) { c.column.setEqBand (1, 0.0f); }},
        {"the column filter", true,
         [] (RealColumn& c) { c.column.setLocalParameter (Group::biFilterParam, false, 0.2f); }},
        {"the mini effect on", false, [] (RealColumn& c) { c.mini.setPower (true, true); }},
        {"the delay on", true, valueUpAndOn, "Delay"},
        {"the hall reverb on", true, valueUpAndOn, "Big Bright Hall"},
    };
    constexpr float kTailFloor = 1.0e-4f;
    fx::prepareBypassScratch (4096);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RealColumn skipping (true, c.preset), full (false, c.preset);
        c.set (skipping);
        c.set (full);
        juce::int64 frame = 0;
        int differing = 0, tailBlocks = 0, onset = -1;
        juce::int64 onsetFrame = -1, gridFrame = -1;
        float firstPeak = 0.0f, onsetPeak = 0.0f;
        const auto both = [&] (const std::function<void (RealColumn&)>& before)
        {
            before (skipping);
            before (full);
            const auto& a = skipping.render();
            const auto& b = full.render();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < kGroupBlock; ++i)
                    differing += a.getSample (ch, i) != b.getSample (ch, i) ? 1 : 0;
            frame += kGroupBlock;
            return a.getMagnitude (0, kGroupBlock);
        };
        const auto nothing = [] (RealColumn&) {};

        // Play the tone out, then 12 s of the tails' audio: the EQ rests once its own tail has rung.
        firstPeak = both ([] (RealColumn& r) { r.pad().startPlayback (false); });
        for (int b = 0; b < 4000 && (skipping.pad().isPlaying() || full.pad().isPlaying()); ++b)
            firstPeak = std::max (firstPeak, both (nothing));
        int skipped = 0, fullSkipped = 0;
        long allocations = 0;
        {
            const testing_support::ScopedRealtimeCheck realtime;
            for (int b = 0; b < 2000; ++b)
            {
                tailBlocks += both (nothing) > 0.0f ? 1 : 0;
                skipped += skipping.column.skippedEqLastBlock() ? 1 : 0;
                fullSkipped += full.column.skippedEqLastBlock() ? 1 : 0;
            }
            allocations = realtime.getAllocationCount();
        }
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (fullSkipped, 0);
        const bool rested = skipped > 0 && skipping.column.skippedEqLastBlock();

        // A start on the next beat from rest.
        both ([] (RealColumn& r) { r.pad().scheduleQuantizedAction (3, 0.0); });
        for (int b = 0; b < 200 && onset < 0; ++b)
        {
            const double before = skipping.context.clock.getPositionMs();
            both (nothing);
            // The hall's tail still sounds at about 1e-6 when the start comes: the onset is the first frame
            // above it.
            if (const auto found = findOnset (skipping.out, frame, before, kTailFloor); found.index >= 0)
            {
                onset = found.index;
                onsetPeak = found.peak;
                onsetFrame = found.frame;
                gridFrame = found.beat;
            }
        }
        for (int b = 0; b < 40; ++b)
            both (nothing);

        EXPECT_TRUE (rested);
        EXPECT_EQ (differing, 0);
        EXPECT_EQ (tailBlocks > 0, c.rings) << "a tail rang after the pad stopped";
        ASSERT_GE (onset, 0);
        EXPECT_EQ (onsetFrame, gridFrame);
        EXPECT_GT (onsetPeak, 0.1f * firstPeak) << "the start sounds at its level from its first block";
    }
    fx::releaseBypassScratch();
}

TEST (GroupAudioProcessor,
      StoppedPadsRestAndTheirColumnMixesNoneYetItSoundsBitForBitAsEveryPadWouldThroughFadesTailsAndStarts)
{
    struct Case
    {
        const char* name;
        std::function<void (RealColumn&)> set;
        bool fades = false;           // the tone loops and is stopped with a release over several blocks
        bool rings = false;           // the delay's tail sounds after the pads stop
        const char* preset = nullptr; // the mini effect's, when not its first
    };
    const std::vector<Case> cases{
        {"a one-shot played out", [] (RealColumn&) {}},
        {"a loop stopped with a long release",
         [] (RealColumn& c)
         {
             c.pad().setPlayMode (toNumber (torvane_engine::PadPlayMode::holdLoop));
             c.pad().setLooping (true);
             c.pad().setLocalParameter (Pad::kRelease, false, 0.5);
         },
         true},
        {"the delay on",
         [] (RealColumn& c)
         {
             c.mini.setValueX (0.7);
             c.mini.setValueY (0.7);
             c.mini.setPower (true, true);
         },
         false, true, "Delay"},
        // Panned hard left, a negative tone is -0.0 on the right: mixed with the stopped pads' zeros, +0.0.
        {"a negative tone panned hard left",
         [] (RealColumn& c)
         {
             c.pad().setMediaSource (
                 pad_test::makeFunctionMedia (
                     [] (juce::int64 f) { return -0.2f - 0.2f * (float)std::sin (0.06 * (double)f); }, 4410),
                 1, 240.0);
             c.pad().setLocalParameter (Pad::kPan, false, 0.0);
         }},
    };
    constexpr int kPads = 3;
    constexpr float kTailFloor = 1.0e-4f;
    fx::prepareBypassScratch (4096);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RealColumn resting (true, c.preset, kPads), full (false, c.preset, kPads);
        c.set (resting);
        c.set (full);
        juce::int64 frame = 0;
        int differing = 0, restingBlocks = 0, fullRests = 0, restedPlaying = 0, ringingAtRest = 0;
        const auto both = [&] (const std::function<void (RealColumn&)>& before)
        {
            before (resting);
            before (full);
            const auto& a = resting.render();
            const auto& b = full.render();
            differing += pad_test::channelsDifferingInBits (a, b, kGroupBlock);
            bool allRested = true;
            for (int p = 0; p < kPads; ++p)
            {
                allRested = allRested && resting.pad (p).restedLastBlock();
                restedPlaying += resting.pad (p).restedLastBlock() && resting.pad (p).isPlaying() ? 1 : 0;
                fullRests += full.pad (p).restedLastBlock() ? 1 : 0;
            }
            fullRests += full.column.getPadsMixedLastBlock() != kPads ? 1 : 0;
            const bool atRest = allRested && resting.column.getPadsMixedLastBlock() == 0;
            restingBlocks += atRest ? 1 : 0;
            frame += kGroupBlock;
            const float level = a.getMagnitude (0, kGroupBlock);
            ringingAtRest += atRest && level > kTailFloor ? 1 : 0;
            return level;
        };
        const auto nothing = [] (RealColumn&) {};

        // The tone, to its end or stopped after 20 blocks; a stop asked again mid-fade leaves the fade on.
        both ([] (RealColumn& r) { r.pad().startPlayback (false); });
        const juce::AudioBuffer<float> firstBlock (resting.out);
        int fadeBlocks = 0;
        for (int b = 0; b < 4000 && (resting.pad().isPlaying() || full.pad().isPlaying()); ++b)
        {
            const bool stopNow = c.fades && (b == 20 || b == 22);
            both (
                [stopNow] (RealColumn& r)
                {
                    if (stopNow)
                        r.pad().requestStop (true);
                });
            fadeBlocks += resting.pad().getPlaybackState() == Pad::kStopping ? 1 : 0;
        }
        EXPECT_FALSE (resting.pad().isPlaying());

        // Silence, or the delay's tail, with every pad stopped.
        const int restingBefore = restingBlocks;
        long allocations = 0;
        {
            const testing_support::ScopedRealtimeCheck realtime;
            for (int b = 0; b < 1000; ++b)
                both (nothing);
            allocations = realtime.getAllocationCount();
        }
        EXPECT_EQ (allocations, 0);
        EXPECT_GT (restingBlocks - restingBefore, 990) << "every pad rests once stopped";

        // A start on the next beat from rest.
        Onset onset;
        both ([] (RealColumn& r) { r.pad().scheduleQuantizedAction (3, 0.0); });
        for (int b = 0; b < 200 && onset.index < 0; ++b)
        {
            const double before = resting.context.clock.getPositionMs();
            both (nothing);
            // The delay's tail may still sound when the start comes: the onset is the first frame above it.
            onset = findOnset (resting.out, frame, before, 0.02f);
        }
        const float attackPeak =
            onset.index >= 0 ? firstBlock.getMagnitude (0, 0, kGroupBlock - onset.index) : 0.0f;
        for (int b = 0; b < 40; ++b)
            both (nothing);

        EXPECT_EQ (differing, 0);
        EXPECT_EQ (fullRests, 0);
        EXPECT_EQ (restedPlaying, 0);
        EXPECT_EQ (ringingAtRest > 0, c.rings) << "a tail rang on while every pad rested";
        if (c.fades)
        {
            EXPECT_GT (fadeBlocks, 4) << "the release fades over several blocks";
        }
        ASSERT_GE (onset.index, 0);
        EXPECT_EQ (onset.frame, onset.beat);
        // As loud over its first frames as the first start, from the media's first frame, over as many (the
        // delay's own mix moves as it switches on, so there the reference's frames above tell).
        if (c.preset == nullptr)
        {
            EXPECT_GT (onset.peak, 0.5f * attackPeak) << "the start sounds at its level from its first frame";
            EXPECT_GT (attackPeak, 0.1f);
        }
    }
    fx::releaseBypassScratch();
}
