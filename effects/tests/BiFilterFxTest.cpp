/*
 * Checks how the BiFilter effect turns knob positions from 0 to 1 into settings of its filter
 * unit, and how those settings read back as values and text. Each test builds its own effect,
 * writes through the indexed tweaks and looks at the unit behind them. The last test runs audio
 * and measures what is left of a tone.
 */
#include "effects/BiFilterFx.h"
#include "effects/BypassScratch.h"
#include "effects/MultiCombinableTweak.h"
#include "effects/tests/support/UnitSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace bifilter_fx_test
{

core::Ref<fx::BiFilterFx> makeFilter()
{
    return core::Ref<fx::BiFilterFx> (new fx::BiFilterFx (new audio::BiFilterUnit (2)));
}

void set (fx::Fx& effect, int index, double x)
{
    effect.setTweak (index, fx::MultiTweak<1u> (x));
}

TEST (BiFilterFx, TheActiveFilterKnobHasADeadBandAroundTheMiddle)
{
    auto filter = makeFilter();
    EXPECT_EQ (filter->getName(), "BiFilter");
    struct Case
    {
        double x;
        int mode;
        double readBack;
        const char* text;
    };
    // The filter choice keeps three positions, not the knob value: 0.2 reads back as 0.0, and 0.49
    // and 0.51 both read back as 0.5. The pairs 0.48/0.49 and 0.51/0.52 bracket the edges of the
    // band.
    for (const auto& c : {Case{0.49, 0, 0.5, "None"}, Case{0.51, 0, 0.5, "None"}, Case{0.48, 1, 0.0, "LPF"},
                          Case{0.2, 1, 0.0, "LPF"}, Case{0.52, 2, 1.0, "HPF"}, Case{0.5, 0, 0.5, "None"}})
    {
        SCOPED_TRACE (c.x);
        set (*filter, 1, c.x);
        EXPECT_EQ (filter->getFilterUnit().getMode(), c.mode);
        EXPECT_EQ (filter->getTweak (1).getValue(), c.readBack);
        EXPECT_EQ (filter->getTweakText (1, 0), c.text);
    }
}

TEST (BiFilterFx, CutoffsFollowTheirMelRangesAndResonancesTheirSpan)
{
    auto filter = makeFilter();
    auto& unit = filter->getFilterUnit();

    set (*filter, 2, 0.0);
    EXPECT_EQ (filter->getTweakText (2, 0), "50.00Hz");
    set (*filter, 2, 1.0);
    EXPECT_EQ (filter->getTweakText (2, 0), "20000.00Hz");
    // The middle of the knob is the middle in mel, not in hertz: 50 to 20000 Hz gives about 3240
    // Hz, where a linear scale would give 10025.
    set (*filter, 2, 0.5);
    EXPECT_NEAR (unit.getLowPassCutoff(), 3240.0, 1.0);
    EXPECT_NEAR (filter->getTweak (2).getValue(), 0.5, 1e-12);

    set (*filter, 4, 1.0);
    EXPECT_EQ (filter->getTweakText (4, 0), "5250.00Hz");
    set (*filter, 4, 0.5);
    EXPECT_NEAR (unit.getHighPassCutoff(), 1412.0, 1.0);

    set (*filter, 3, 1.0);
    EXPECT_DOUBLE_EQ (unit.getLowPassResonance(), 5.0);
    EXPECT_EQ (filter->getTweakText (3, 0), "100%");
    set (*filter, 3, 0.5);
    EXPECT_NEAR (unit.getLowPassResonance(), 2.8535, 1e-4);
    EXPECT_EQ (filter->getTweakText (3, 0), "50%");
    set (*filter, 5, 0.25);
    EXPECT_NEAR (filter->getTweak (5).getValue(), 0.25, 1e-12);

    set (*filter, 0, 0.7);
    EXPECT_EQ (unit.getLevel(), 0.7);
    EXPECT_EQ (filter->getTweakText (0, 0), "70.00%");
}

TEST (BiFilterFx, TwoSourcesMultiplyOnAResonanceAndDoubleTheirMeanOnWetDry)
{
    auto filter = makeFilter();
    fx::MultiCombinableTweak<2u> sources;
    sources.setContribution (0, 0.5);
    sources.setContribution (1, 0.5);
    double out = 0.0;
    ASSERT_TRUE (filter->createCombinator (3)->combine (sources, &out));
    EXPECT_DOUBLE_EQ (out, 0.25);
    ASSERT_TRUE (filter->createCombinator (5)->combine (sources, &out));
    EXPECT_DOUBLE_EQ (out, 0.25);
    ASSERT_TRUE (filter->createCombinator (0)->combine (sources, &out));
    EXPECT_DOUBLE_EQ (out, 1.0);
    // 0.5 fits the plain mean of the two sources; a product would give 0.25 and a doubled mean
    // 1.0.
    ASSERT_TRUE (filter->createCombinator (2)->combine (sources, &out));
    EXPECT_DOUBLE_EQ (out, 0.5);
}

TEST (BiFilterFx, ItFiltersInPlaceEvenWhileBypassed)
{
    auto filter = makeFilter();
    filter->prepare ({44100.0, 512});
    set (*filter, 1, 0.0);
    set (*filter, 2, 0.0); // 50 Hz low-pass
    set (*filter, 0, 1.0);
    ASSERT_TRUE (filter->isBypassed());
    auto block = fx_test::sineBlock (2, 512, 5000.0, 44100.0);
    // The tone's start advances by 512 frames per block, so its phase runs on across blocks while
    // the filter settles. Only the last block is measured; unfiltered, a sine of amplitude 0.5
    // would have an rms near 0.354.
    for (int i = 0; i < 8; ++i)
    {
        block = fx_test::sineBlock (2, 512, 5000.0, 44100.0, 0.5f, 512 * i);
        testing_support::ScopedRealtimeCheck realtime;
        filter->process (block);
    }
    double mean = 0.0, rms = 0.0;
    fx_test::meanAndRms (block, 0, mean, rms);
    EXPECT_LT (rms, 0.01);
}

} // namespace bifilter_fx_test
