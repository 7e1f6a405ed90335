/*
 * Checks a level meter by feeding it blocks of known samples and reading its level, peak and clip
 * state. Times are given to the meter in seconds and counted in samples, so the tests feed exact
 * sample numbers to land just before and just after a hold ends. The meters in these tests use a
 * release half-life of 0.4 s, a peak hold of 0.8 s and a clip hold of 2 s.
 */
#include "audio/VuMeterAudioProcessor.h"

#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

/** Runs `frames` samples of `value` (the first sample `first`) through the meter in 512-frame blocks. */
void feed (brio::VuMeterAudioProcessor& meter, int frames, float value, float first = NAN)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, 512);
    bool isFirst = true;

    for (int done = 0; done < frames;)
    {
        const int n = std::min (512, frames - done);
        // The last argument keeps the allocation when the final block is shorter; old contents
        // need not survive, as each block is filled anew.
        block.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
        {
            juce::FloatVectorOperations::fill (block.getWritePointer (c), value, n);
            // NaN stands for no special first sample. It needs isnan, since NaN compares unequal
            // even to itself.
            if (isFirst && !std::isnan (first))
                block.setSample (c, 0, first);
        }
        isFirst = false;
        meter.processBlock (block, midi);
        done += n;
    }
}

/** Counts display calls. */
struct CountingDisplay : brio::VuMeterDisplay
{
    void vuMeterValues (int meter, bool, float, float, float) noexcept override
    {
        // Counting one meter keeps the total from growing with the number of channels.
        if (meter == 0)
            ++calls;
    }
    int calls = 0;
};

} // namespace

TEST (VuMeterAudioProcessor, SilenceHalvesTheLevelEveryReleaseHalfLifeThenFloorsIt)
{
    brio::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (44100.0, 512);
    juce::MidiBuffer midi;

    juce::AudioBuffer<float> loud (2, 256);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (loud.getWritePointer (c), 0.5f, 256);
    meter.processBlock (loud, midi);
    EXPECT_EQ (meter.getLevel (0), 0.5f);

    // 0.4 s * 44100 = 17640 samples, exactly one half-life, so 0.5 falls to 0.25.
    juce::AudioBuffer<float> silence (2, 17640);
    silence.clear();
    // Taking a write pointer drops the buffer's cleared flag in JUCE, so the meter is given
    // ordinary zero samples.
    juce::FloatVectorOperations::clear (silence.getWritePointer (0), 17640);
    juce::FloatVectorOperations::clear (silence.getWritePointer (1), 17640);
    {
        // Covers the processing alone, as the buffers are allocated before it.
        testing_support::ScopedRealtimeCheck check;
        meter.processBlock (silence, midi);
    }
    EXPECT_NEAR (meter.getLevel (0), 0.25f, 1e-4f);

    // Eight seconds are 20 half-lives, which leave about 2.4e-7; an exact 0 therefore needs the
    // floor.
    feed (meter, 44100 * 8, 0.0f);
    EXPECT_EQ (meter.getLevel (0), 0.0f);
}

TEST (VuMeterAudioProcessor, OneFullScaleSampleHoldsClipForTheClipHoldTime)
{
    brio::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (44100.0, 512);

    feed (meter, 512, 0.0f, 1.0f);
    EXPECT_TRUE (meter.isClipping (0));
    EXPECT_TRUE (meter.isClipping (-1));

    // The block with the clip counts towards the hold: 512 + 87,176 = 87,688 of 88,200 samples
    // have passed, leaving 512.
    feed (meter, 88200 - 512 - 512, 0.0f);
    EXPECT_TRUE (meter.isClipping (0));
    feed (meter, 512, 0.0f); // the counter runs out in this block
    EXPECT_FALSE (meter.isClipping (0));
}

TEST (VuMeterAudioProcessor, APeakHoldsForThePeakHoldTimeThenFollowsTheLevel)
{
    brio::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (44100.0, 512);
    EXPECT_EQ (meter.getPeakHoldSamples(), 35280);

    feed (meter, 512, 0.0f, 0.9f);
    EXPECT_EQ (meter.getPeak (0), 0.9f);
    // Brings the total to 34,768 samples, 512 short of the hold; the next feed goes 512 past it.
    feed (meter, 35280 - 1024, 0.0f);
    EXPECT_EQ (meter.getPeak (0), 0.9f);
    feed (meter, 1024, 0.0f);
    EXPECT_EQ (meter.getPeak (0), meter.getLevel (0));
}

TEST (VuMeterAudioProcessor, TheMeanLevelAndARateChangeRescaleAsTheyShould)
{
    brio::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (44100.0, 512);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, 256);
    juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.2f, 256);
    juce::FloatVectorOperations::fill (block.getWritePointer (1), 0.4f, 256);
    meter.processBlock (block, midi);
    // Index -1 asks for the mean over the meters: (0.2 + 0.4) / 2.
    EXPECT_FLOAT_EQ (meter.getLevel (-1), 0.3f);

    const int running = meter.getPeakHoldCounter (0);
    // Without this, a counter at 0 would pass the doubling check below trivially.
    ASSERT_GT (running, 0);
    meter.prepareToPlay (88200.0, 512);
    // Twice the rate needs twice the samples for the same remaining time.
    EXPECT_EQ (meter.getPeakHoldCounter (0), 2 * running);

    juce::AudioBuffer<float> mono (1, 64); // fewer channels than meters
    mono.clear();
    meter.processBlock (mono, midi);
}

TEST (VuMeterAudioProcessor, TheDisplayIsToldAtMostOncePer10msOfAudio)
{
    brio::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (44100.0, 64);
    CountingDisplay display;
    display.setVisible (true);
    meter.setDisplay (&display);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // 10 ms are 441 samples, reached after seven blocks of 64, or 448 samples. That makes about 98
    // calls, within the bounds below.
    for (int i = 0; i < 689; ++i) // 44,096 samples: just under one second
        meter.processBlock (block, midi);

    EXPECT_LE (display.calls, 100);
    EXPECT_GE (display.calls, 95);
    // The display is destroyed before the meter, so it must be detached first.
    meter.setDisplay (nullptr);
}
