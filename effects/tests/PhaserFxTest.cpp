/*
 * Checks the phaser and tremolo effects by writing through the effect and reading the result back
 * from the audio unit beneath it. Values go in by two routes, the time values of the parameters
 * wrapper and the numbered tweaks, and one combinator is tried as well. Each test builds its
 * effects over fresh two-channel units and casts the unit to its concrete type to reach its
 * getters. No audio is processed, so a value must show in the unit as soon as it is set.
 */
#include "effects/MultiCombinableTweak.h"
#include "effects/PhaserFx.h"
#include "effects/TremoloFx.h"

#include <gtest/gtest.h>

namespace phaser_fx_test
{

TEST (PhaserFx, ATimeSetsTheRateAsAPeriodAndTheFreeValueLiesLinearlyInRate)
{
    core::Ref<fx::PhaserFx> phaser (new fx::PhaserFx (new audio::PhaserUnit (2)));
    core::Ref<fx::TremoloFx> tremolo (new fx::TremoloFx (new audio::TremoloUnit (2)));
    EXPECT_EQ (phaser->getName(), "Phaser");
    EXPECT_EQ (tremolo->getName(), "Tremolo");
    auto& phaserUnit = static_cast<audio::PhaserUnit&> (*phaser->getUnit());
    auto& tremoloUnit = static_cast<audio::TremoloUnit&> (*tremolo->getUnit());
    auto* phaserTimes = phaser->getParametersWrapper();
    auto* tremoloTimes = tremolo->getParametersWrapper();

    // With the flag false the value is a period in milliseconds, while the unit holds a rate: 1000
    // / 250 = 4 Hz. The rate sits at index 4 in the phaser and at index 1 in the tremolo.
    phaserTimes->setTimeValue (4, false, 250.0);
    tremoloTimes->setTimeValue (1, false, 250.0);
    EXPECT_DOUBLE_EQ (phaserUnit.getRate(), 4.0);
    EXPECT_DOUBLE_EQ (tremoloUnit.getRate(), 4.0);

    // With the flag true the value is normalised and rises with the rate, so 1.0 means the
    // shortest period: 1000 / 40 = 25 Hz for the phaser and 1000 / 20 = 50 Hz for the tremolo.
    phaserTimes->setTimeValue (4, true, 1.0);
    tremoloTimes->setTimeValue (1, true, 1.0);
    EXPECT_DOUBLE_EQ (phaserUnit.getRate(), 25.0);
    EXPECT_DOUBLE_EQ (tremoloUnit.getRate(), 50.0);

    phaserTimes->setTimeValue (4, true, 0.0);
    tremoloTimes->setTimeValue (1, true, 0.0);
    EXPECT_DOUBLE_EQ (phaserUnit.getRate(), 0.01);
    EXPECT_DOUBLE_EQ (tremoloUnit.getRate(), 0.01);

    // Other indexes and periods of 0 are ignored.
    phaserTimes->setTimeValue (2, false, 250.0);
    // A period of 0 has no finite rate, so the 0.01 Hz set above must survive this call.
    phaserTimes->setTimeValue (4, false, 0.0);
    EXPECT_DOUBLE_EQ (phaserUnit.getRate(), 0.01);

    double lo = 0.0, hi = 0.0;
    ASSERT_TRUE (phaserTimes->getTimeRange (4, &lo, &hi));
    EXPECT_EQ (lo, 40.0);
    EXPECT_EQ (hi, 100000.0);
    ASSERT_TRUE (tremoloTimes->getTimeRange (1, &lo, &hi));
    EXPECT_EQ (lo, 20.0);
    EXPECT_FALSE (tremoloTimes->getTimeRange (0, &lo, &hi));
}

TEST (PhaserFx, ItsTweaksMapToTheUnitAndItsRateTweakReaches30Hz)
{
    core::Ref<fx::PhaserFx> phaser (new fx::PhaserFx (new audio::PhaserUnit (2)));
    auto& unit = static_cast<audio::PhaserUnit&> (*phaser->getUnit());
    // The tweak reaches further than the time route to the same rate: 1.0 gives 30 Hz here but 25
    // Hz through setTimeValue.
    phaser->setEffectTweak (4, fx::MultiTweak<1u> (1.0));
    EXPECT_NEAR (unit.getRate(), 30.0, 1e-6);
    EXPECT_NEAR (phaser->getEffectTweak (4).getValue(), 1.0, 1e-12);
    EXPECT_EQ (phaser->getEffectTweakText (4, 0), "30.00Hz");
    phaser->setEffectTweak (2, fx::MultiTweak<1u> (0.0));
    EXPECT_NEAR (unit.getMinFrequency(), 80.0, 1e-9);
    phaser->setEffectTweak (1, fx::MultiTweak<1u> (0.25));
    EXPECT_EQ (unit.getMix(), 0.25);
    EXPECT_EQ (phaser->getEffectTweakText (1, 0), "25.00%");
}

TEST (TremoloFx, KindDividesIntoThirdsAndOnlyOneIsSawtooth)
{
    core::Ref<fx::TremoloFx> tremolo (new fx::TremoloFx (new audio::TremoloUnit (2)));
    auto& unit = static_cast<audio::TremoloUnit&> (*tremolo->getUnit());
    struct Case
    {
        double x;
        int shape;
        const char* text;
    };
    for (const auto& c :
         {Case{0.0, 0, "square"}, Case{0.5, 1, "sine"}, Case{0.99, 2, "triangle"}, Case{1.0, 3, "sawtooth"}})
    {
        SCOPED_TRACE (c.x);
        // The shape is three times the value, cut to a whole number: 0.5 gives 1.5 and so 1, 0.99
        // gives 2.97 and so 2, and only 1.0 reaches 3.
        tremolo->setEffectTweak (0, fx::MultiTweak<1u> (c.x));
        EXPECT_EQ (unit.getShape(), c.shape);
        EXPECT_EQ (tremolo->getEffectTweakText (0, 0), c.text);
        // Writing back the value just read must select the same shape, or a stored setting would
        // drift when restored.
        tremolo->setEffectTweak (0, fx::MultiTweak<1u> (tremolo->getEffectTweak (0).getValue()));
        EXPECT_EQ (unit.getShape(), c.shape);
    }

    tremolo->setEffectTweak (3, fx::MultiTweak<1u> (0.999));
    EXPECT_FALSE (unit.isInverted());
    EXPECT_EQ (tremolo->getEffectTweakText (3, 0), "false");
    tremolo->setEffectTweak (3, fx::MultiTweak<1u> (1.0));
    EXPECT_TRUE (unit.isInverted());
    EXPECT_TRUE (tremolo->getEffectTweak (3).isOn());
    EXPECT_EQ (tremolo->getTweakInfo (3).kind, 0);
    fx::MultiCombinableTweak<2u> sources;
    sources.setContribution (0, 0.999);
    // Neither switch state is -1.0, so the 0.0 expected below shows that combine wrote its result.
    double out = -1.0;
    EXPECT_TRUE (tremolo->createCombinator (3)->combine (sources, &out)); // boolean
    EXPECT_EQ (out, 0.0);
}

} // namespace phaser_fx_test
