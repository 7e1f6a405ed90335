/*
 * Runs the two-filter unit on short blocks and compares it with a separately built low-pass or
 * with exact numbers. Together the tests pin down how a change reaches the sound: a mode switch
 * crossfades over one block, and a cutoff change arrives in the second block.
 */
#include "effects/BiFilterUnit.h"
#include "effects/FilterSet.h"
#include "effects/tests/support/UnitSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace bi_filter_unit_test
{

constexpr double kFs = 44100.0;

/** The low-pass the unit runs, built apart at the same design: what LP(x) is. */
std::vector<float> lowPassed (const juce::AudioBuffer<float>& input, double hz, double q)
{
    brx::IIRResoFilterDesc desc;
    desc.type = 2;
    desc.order = 2;
    desc.sampleRate = kFs;
    desc.frequency = hz;
    desc.q = q;
    audio::FilterSet filter (1, desc);
    std::vector<float> out (input.getReadPointer (0), input.getReadPointer (0) + input.getNumSamples());
    filter.process (0, out.data(), static_cast<int> (out.size()));
    return out;
}

TEST (BiFilterUnit, ModeZeroPassesTheBlockAndCutoffsStayBelowHalfTheRate)
{
    audio::BiFilterUnit unit (2);
    // Set twice so that the previous and the current cutoff agree; after a single set the first
    // block would use a value between the two.
    unit.setLowPassCutoff (30000.0);
    unit.setLowPassCutoff (30000.0);
    unit.prepare ({kFs, 512});
    auto block = fx_test::sineBlock (2, 512, 440.0, kFs);
    const juce::AudioBuffer<float> original (block);
    {
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    // Half of 44100 less 1 Hz is 22049. The low-pass is designed even though mode 0 leaves the
    // audio alone.
    EXPECT_EQ (unit.getDesignedFrequency (0), 22049.0);
    for (int i : {0, 200, 511})
        EXPECT_EQ (block.getSample (1, i), original.getSample (1, i));
}

TEST (BiFilterUnit, SwitchingOnBlendsFromDryToFilteredOverOneBlock)
{
    audio::BiFilterUnit unit (1);
    unit.setLowPassCutoff (1000.0);
    unit.setLowPassCutoff (1000.0); // the same twice: the block uses the value itself
    unit.prepare ({kFs, 512});
    unit.setMode (1);

    auto input = fx_test::sineBlock (1, 1024, 3000.0, kFs);
    // The resonance is not set on this unit, so the reference needs the value the unit starts
    // with.
    const auto lp = lowPassed (input, 1000.0, 3.16230010986328125);
    juce::AudioBuffer<float> first (1, 512), second (1, 512);
    first.copyFrom (0, 0, input, 0, 0, 512);
    second.copyFrom (0, 0, input, 0, 512, 512);
    unit.process (first);
    unit.process (second);
    for (int j : {0, 100, 256, 511})
    {
        const float x = input.getSample (0, j);
        // The blend starts fully dry and ends just short of fully filtered: t is 0.5 at frame 256
        // and 511/512 at the last.
        const float t = static_cast<float> (j) / 512.0f;
        EXPECT_NEAR (first.getSample (0, j), x * (1.0f - t) + lp[static_cast<size_t> (j)] * t, 1e-5);
    }
    // The reference index goes on at 512 because the filter has been running since frame 0,
    // through the fade as well.
    for (int j : {0, 300, 511})
        EXPECT_NEAR (second.getSample (0, j), lp[static_cast<size_t> (512 + j)], 1e-6);
}

TEST (BiFilterUnit, ACutoffStepGoesHalfWayInItsFirstBlock)
{
    audio::BiFilterUnit unit (1);
    unit.setHighPassCutoff (1000.0);
    unit.setHighPassCutoff (1000.0);
    unit.prepare ({kFs, 256});
    unit.setMode (2);
    auto block = fx_test::constantBlock (1, 256, 0.0f);
    unit.process (block);
    unit.process (block);
    EXPECT_EQ (unit.getDesignedFrequency (1), 1000.0);
    unit.setHighPassCutoff (2000.0);
    unit.process (block);
    // The first block after the change is designed at (1000 + 2000) / 2 = 1500 Hz.
    EXPECT_EQ (unit.getDesignedFrequency (1), 1500.0);
    unit.process (block);
    EXPECT_EQ (unit.getDesignedFrequency (1), 2000.0);
}

} // namespace bi_filter_unit_test
