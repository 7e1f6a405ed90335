/*
 * Feeds buffers of known samples through the gain and balance processors and compares the results
 * exactly. Most inputs are all ones, so each output sample is the gain that was applied to it. A
 * gain set between blocks takes effect in the next processBlock call, which is why the tests set
 * first and process afterwards. Balance changes are also announced to listeners through the
 * message queue, so those checks have to let messages run.
 */
#include "audio/GainStageAudioProcessor.h"

#include "audio/BalanceAudioProcessor.h"
#include "audio/VolumeStageAudioProcessor.h"
#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

juce::AudioBuffer<float> ones (int channels, int samples)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), 1.0f, samples);
    return b;
}

// Copies a channel into a vector so that a whole channel can be compared in one expectation.
std::vector<float> channel (const juce::AudioBuffer<float>& b, int c)
{
    return {b.getReadPointer (c), b.getReadPointer (c) + b.getNumSamples()};
}

} // namespace

TEST (GainStageAudioProcessor, UnityLeavesTheBufferBitIdentical)
{
    // 2.0 and 0.0 are the top and bottom of the gain range, as getGainRange reports further down.
    // No gain is set, so the stage runs at its initial unity.
    brio::GainStageAudioProcessor stage (2, 2.0f, 0.0f);
    juce::AudioBuffer<float> buffer (2, 8);
    // The second channel holds values around 1e-30, so a stage that dropped very small samples
    // would be noticed.
    for (int i = 0; i < 8; ++i)
        buffer.setSample (0, i, 0.1f * float (i) - 0.3f), buffer.setSample (1, i, 1e-30f * float (i));
    juce::AudioBuffer<float> before (buffer);
    juce::MidiBuffer midi;

    stage.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (channel (buffer, c), channel (before, c));
}

TEST (GainStageAudioProcessor, AChangeRampsOverOneBlockAndSilenceIsCleared)
{
    brio::GainStageAudioProcessor stage (2, 2.0f, 0.0f);
    juce::MidiBuffer midi;
    stage.setGain (0.0f);

    auto first = ones (2, 4);
    {
        // The check's scope covers processBlock alone, since building the buffer with ones()
        // allocates.
        testing_support::ScopedRealtimeCheck check;
        stage.processBlock (first, midi);
    }
    // The gain moves from 1 to 0 in four steps of 0.25, starting at the old gain. The target
    // itself is therefore first reached in the next block.
    EXPECT_EQ (channel (first, 1), (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f}));

    for (int block = 0; block < 2; ++block)
    {
        auto next = ones (2, 4);
        stage.processBlock (next, midi);
        EXPECT_EQ (channel (next, 0), (std::vector<float>{0, 0, 0, 0}));
    }
}

TEST (GainStageAudioProcessor, NormalisedGainsSpanTheRange)
{
    brio::GainStageAudioProcessor stage (2, 2.0f, 0.0f);
    // A quarter of the range 0 to 2 is 0.5. Both numbers are exact in binary, so strict equality
    // is fair.
    stage.setGainNormalised (0.25f);
    EXPECT_EQ (stage.getGain(), 0.5f);
    EXPECT_EQ (stage.getGainNormalised(), 0.25f);

    // Both start outside the range, so an output left unwritten would fail the checks.
    float low = -1, high = -1;
    stage.getGainRange (low, high);
    EXPECT_EQ (low, 0.0f);
    EXPECT_EQ (high, 2.0f);

    brio::VolumeStageAudioProcessor volume (2);
    volume.setVolume (1.5f);
    EXPECT_EQ (volume.getVolume(), 1.5f);
    EXPECT_EQ (volume.getName(), "Volume");
}

TEST (BalanceAudioProcessor, TheBalanceSetsTheTwoGains)
{
    brio::BalanceAudioProcessor balance;
    float left = 0, right = 0;

    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    balance.addChangeListener (&counter);
    balance.setBalance (0.5f);
    // JUCE delivers change messages asynchronously, so a count of 0 proves something only after
    // the queue has had time to run. Setting 0.5 again is no change, as that is the initial
    // balance.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (counter.count, 0);

    balance.setBalance (0.25f);
    // At 0.25 the left side keeps full gain and the right falls to 0.25 / 0.5 = 0.5. At 1.0 the
    // left side is silent.
    balance.getGains (left, right);
    EXPECT_EQ (left, 1.0f);
    EXPECT_EQ (right, 0.5f);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.count == 1; }));

    balance.setBalance (1.0f);
    balance.getGains (left, right);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 1.0f);
    // The counter is declared after the balance and so is destroyed first; it must be unregistered
    // before that.
    balance.removeChangeListener (&counter);
}

TEST (BalanceAudioProcessor, ABufferFlaggedClearIsNeverTouched)
{
    brio::BalanceAudioProcessor balance;
    balance.setBalance (0.0f);
    juce::MidiBuffer midi;

    auto buffer = ones (2, 4);
    buffer.clear();
    buffer.getWritePointer (0)[0] = 0.0f; // getWritePointer resets the flag: mark it clear again
    buffer.clear();
    const float* before = buffer.getReadPointer (1);
    balance.processBlock (buffer, midi);
    // Asking for a write pointer would have reset this flag, so it shows that processBlock left
    // the buffer alone.
    EXPECT_TRUE (buffer.hasBeenCleared());
    EXPECT_EQ (before, buffer.getReadPointer (1));

    auto live = ones (2, 4);
    balance.processBlock (live, midi); // the ramp from the unchanged previous gains
    EXPECT_EQ (channel (live, 1), (std::vector<float>{0, 0, 0, 0}));
}
