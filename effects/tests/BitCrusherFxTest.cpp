/*
 * Checks the knob mappings of the bit crusher and the noise effect: a position goes in through a
 * tweak, and the tests compare the resulting unit setting, the displayed text and, in places, the
 * position read back. The noise test also checks how two contributions merge into one value.
 */
#include "effects/BitCrusherFx.h"
#include "effects/MultiCombinableTweak.h"
#include "effects/NoiseFx.h"

#include <gtest/gtest.h>

namespace bitcrusher_fx_test
{

void set (fx::Fx& effect, int index, double x)
{
    effect.setTweak (index, fx::MultiTweak<1u> (x));
}

TEST (BitCrusherFx, BitResolutionStepsThroughSeventeenCountsAndReadsBackToTheSameCount)
{
    core::Ref<fx::BitCrusherFx> crusher (new fx::BitCrusherFx (new audio::BitCrusherUnit (2)));
    EXPECT_EQ (crusher->getName(), "BitCrusher");
    EXPECT_EQ (crusher->getNumTweaks(), 5);
    EXPECT_FALSE (crusher->hasTimeTweaks());

    struct Case
    {
        double x;
        int bits;
    };
    // The position picks one of 17 table entries by truncating x * 16: 0.5 gives entry 8, which is
    // 9 bits, and 15.99 / 16 gives entry 15, 24 bits, where rounding would already reach 32.
    // Positions outside 0 to 1 are clamped, and NaN falls to the first entry.
    for (const auto& c : {Case{0.0, 1}, Case{0.5, 9}, Case{1.0, 32}, Case{15.99 / 16.0, 24}, Case{-0.5, 1},
                          Case{1.5, 32}, Case{std::nan (""), 1}})
    {
        SCOPED_TRACE (c.x);
        set (*crusher, 4, c.x);
        auto& unit = static_cast<audio::BitCrusherUnit&> (*crusher->getUnit());
        EXPECT_EQ (unit.getBits(), c.bits);
        EXPECT_EQ (crusher->getTweakText (4, 0), juce::String (c.bits));
        // Writing the read-back position again must land on the same count, or each save and
        // restore could slip by an entry.
        const double readBack = crusher->getTweak (4).getValue();
        set (*crusher, 4, readBack);
        EXPECT_EQ (unit.getBits(), c.bits);
    }
    // 0.0 is also the position of one bit, so the result alone does not tell an unknown count from
    // the lowest.
    EXPECT_EQ (fx::BitCrusherFx::normalisedBits (13), 0.0); // not in the table
}

TEST (BitCrusherFx, FilterGainAndResonanceMapAsTheirRanges)
{
    core::Ref<fx::BitCrusherFx> crusher (new fx::BitCrusherFx (new audio::BitCrusherUnit (2)));
    auto& unit = static_cast<audio::BitCrusherUnit&> (*crusher->getUnit());
    set (*crusher, 2, 0.5);
    EXPECT_DOUBLE_EQ (unit.getFilterGain(), 1.0);
    EXPECT_EQ (crusher->getTweakText (2, 0), "0.0dBFS");
    set (*crusher, 1, 1.0);
    EXPECT_DOUBLE_EQ (unit.getFilterQ(), 40.0);
    EXPECT_EQ (crusher->getTweakText (1, 0), "100%");
    set (*crusher, 3, 0.0);
    EXPECT_NEAR (unit.getRate(), 200.0, 1e-6);
    EXPECT_NEAR (crusher->getTweak (3).getValue(), 0.0, 1e-9);
}

TEST (NoiseFx, DryLevelAtZeroIsMinus96DecibelsAndMultipliesItsSources)
{
    core::Ref<fx::NoiseFx> noise (new fx::NoiseFx (new audio::NoiseUnit (2)));
    EXPECT_EQ (noise->getName(), "Noise");
    auto& unit = static_cast<audio::NoiseUnit&> (*noise->getUnit());
    set (*noise, 0, 0.0);
    // 10^(-96 / 20) is about 1.585e-5, so the bottom of the knob is very quiet but not silent.
    EXPECT_NEAR (unit.getDryGain(), 1.585e-5, 1e-8);
    EXPECT_EQ (noise->getTweakText (0, 0), "-96.0dBFS");
    set (*noise, 2, 1.0);
    EXPECT_NEAR (unit.getQ(), 15.0, 1e-12);
    set (*noise, 3, 0.5);
    EXPECT_DOUBLE_EQ (unit.getNoiseGain(), 1.0);
    set (*noise, 1, 1.0);
    EXPECT_EQ (noise->getTweakText (1, 0), "14000.00Hz");

    fx::MultiCombinableTweak<2u> sources;
    sources.setContribution (0, 0.5);
    sources.setContribution (1, 0.5);
    double out = 0.0;
    ASSERT_TRUE (noise->createCombinator (0)->combine (sources, &out));
    EXPECT_DOUBLE_EQ (out, 0.25);
    ASSERT_TRUE (noise->createCombinator (4)->combine (sources, &out));
    EXPECT_DOUBLE_EQ (out, 0.5);
}

} // namespace bitcrusher_fx_test
