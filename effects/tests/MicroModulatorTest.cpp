/*
 * Drives two kinds of modulator against a small tweakable and reads the outcome back from its
 * stored values. Amounts for two sources enter a MultiCurveModulator, which shapes those of the
 * active sources and passes them through a combinator to one target tweak. MultiMicroModulator
 * offers the same for the target's three tweaks through one flat tweak list. The combinator
 * decides what the target receives when no source is active, so each ThreeTweaks is built with a
 * flag that selects it.
 */
#include "effects/FakeTweakCombinator.h"
#include "effects/MeanTweakCombinator.h"
#include "effects/MultiCurveModulator.h"
#include "effects/MultiMicroModulator.h"
#include "effects/tests/support/TestUnits.h"

#include <gtest/gtest.h>

namespace
{

using fx::MultiTweak;

/** Three numeric tweaks "A", "B", "C"; its combinator is the tweakables' default unless it asks for a
    mean one. */
class ThreeTweaks final : public fx::Tweakable
{
public:
    explicit ThreeTweaks (bool mean = false) : useMean (mean)
    {
        // Written straight into the fields, so construction neither raises the set count nor
        // notifies a listener.
        for (auto& v : values)
            v.setValue (0.5);
    }

    int getNumTweaks() const override { return 3; }
    const fx::TweakInfo& getTweakInfo (int i) const override
    {
        static const fx::TweakInfo infos[3] = {
            {"A", 1, 0, 3, 0.5, 1}, {"B", 1, 0, 3, 0.5, 1}, {"C", 1, 0, 3, 0.5, 1}};
        // An index outside 0 to 2 yields the shared invalid entry. getTweak() and setTweak() index
        // the array directly and need a valid index.
        return i >= 0 && i < 3 ? infos[i] : fx::TweakInfo::invalid();
    }
    const fx::Tweak& getTweak (int i) const override { return values[i]; }
    void setTweak (int i, const fx::Tweak& v) override
    {
        // The value and the count both change before the notification, so a listener that reads
        // them back sees the new state.
        values[i].assign (v);
        ++sets;
        notifyTweakableChanged();
    }
    core::Ref<fx::CombinableTweak::Combinator> createCombinator (int i) const override
    {
        if (useMean)
            return core::Ref<fx::CombinableTweak::Combinator> (new fx::MeanTweakCombinator());
        return Tweakable::createCombinator (i);
    }

    MultiTweak<1u> values[3];
    int sets = 0;

private:
    bool useMean;
};

TEST (MultiCurveModulator, OnlyActiveSourcesContributeThroughTheCurve)
{
    core::Ref<ThreeTweaks> target (new ThreeTweaks (true));
    core::Ref<fx::MultiCurveModulator<2u>> modulator (
        new fx::MultiCurveModulator<2u> (target.get(), 1, new fx::ModulatorCurve<2u>()));
    modulator->setTweak (2, MultiTweak<1u> (1.0)); // Invert
    modulator->setTweak (1, fx_test::twoValues (1.0, 0.0));
    EXPECT_EQ (target->sets, 0); // activation alone changes nothing

    // Source 0 is inverted to 1 - 0.3 = 0.7 and is the only contribution, so the mean is 0.7 as
    // well. Had source 1 counted with 1 - 0.9 = 0.1, the target would read 0.4.
    modulator->setTweak (0, fx_test::twoValues (0.3, 0.9));
    const auto& m = modulator->getModulation();
    EXPECT_TRUE (m.contributions.hasContribution (0));
    EXPECT_FALSE (m.contributions.hasContribution (1));
    EXPECT_NEAR (target->values[1].getValue(), 0.7, 1e-12);

    // A shape change re-applies the amount at once.
    modulator->setTweak (2, MultiTweak<1u> (0.0));
    EXPECT_NEAR (target->values[1].getValue(), 0.3, 1e-12);
    EXPECT_EQ (modulator->getTweakInfo (2).name, "Invert");
}

TEST (MultiCurveModulator, WithNoSourceActiveOnlyTheTweakablesDefaultCombinatorSetsTheTarget)
{
    core::Ref<ThreeTweaks> fakeTarget (new ThreeTweaks (false));
    core::Ref<ThreeTweaks> meanTarget (new ThreeTweaks (true));
    core::Ref<fx::MultiCurveModulator<2u>> onFake (
        new fx::MultiCurveModulator<2u> (fakeTarget.get(), 0, new fx::ModulatorCurve<2u>()));
    core::Ref<fx::MultiCurveModulator<2u>> onMean (
        new fx::MultiCurveModulator<2u> (meanTarget.get(), 0, new fx::ModulatorCurve<2u>()));
    EXPECT_NE (dynamic_cast<const fx::FakeTweakCombinator*> (onFake->getModulation().combinator.get()),
               nullptr);

    // Neither source was activated, so 0.8 must reach neither target. With no contributions the
    // fake combinator still writes 0.0, while the mean one leaves the initial 0.5.
    onFake->setTweak (0, fx_test::twoValues (0.8, 0.8));
    onMean->setTweak (0, fx_test::twoValues (0.8, 0.8));
    EXPECT_EQ (fakeTarget->values[0].getValue(), 0.0);
    EXPECT_EQ (meanTarget->values[0].getValue(), 0.5);
}

TEST (MultiMicroModulator, ListsTenTweaksPerTargetTweakAndFansTheAmountOut)
{
    core::Ref<ThreeTweaks> target (new ThreeTweaks (true));
    core::Ref<fx::MultiMicroModulator<2u>> micro (new fx::MultiMicroModulator<2u> (target.get()));
    // One shared amount and ten tweaks for each of three targets: 1 + 3 x 10 = 31. Tweak k of
    // target t sits at 1 + 10 x t + k, so index 30 is the last tweak of "C".
    ASSERT_EQ (micro->getNumTweaks(), 31);
    const char* names[] = {"AAmount", "AActive", "AInvert",    "AMin",       "AMax",
                           "ABegin",  "AEnd",    "ACurvature", "AAsymmetry", "ACurveOrigin"};
    EXPECT_EQ (micro->getTweakInfo (0).name, "Amount");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (micro->getTweakInfo (1 + i).name, names[i]);
    EXPECT_EQ (micro->getTweakInfo (30).name, "CCurveOrigin");
    // Compares addresses: an index past the end must return the one shared invalid object, not an
    // equal copy.
    EXPECT_EQ (&micro->getTweakInfo (31), &fx::TweakInfo::invalid());

    micro->setTweak (1 + 10 + 1, fx_test::twoValues (1.0, 1.0)); // "BActive"
    micro->setTweak (0, fx_test::twoValues (0.2, 0.6));
    EXPECT_NEAR (target->values[1].getValue(), 0.4, 1e-12); // mean of the two sources
    // "A" has no active source, so its target keeps 0.5 although the shared amount reached it too.
    EXPECT_EQ (target->values[0].getValue(), 0.5);
    EXPECT_EQ (micro->getTweak (1 + 10).getValue (1), 0.6); // "BAmount"
}

TEST (MultiMicroModulator, DestructionFreesItsModulatorsAndReleasesItsTarget)
{
    // Declared outside the inner block so that it is still alive to hear the deletion of the
    // modulator.
    fx_test::CountingListener heard;
    core::Ref<ThreeTweaks> target (new ThreeTweaks());
    {
        core::Ref<fx::MultiMicroModulator<2u>> micro (new fx::MultiMicroModulator<2u> (target.get()));
        EXPECT_GT (target->getReferenceCount(), 1);
        micro->addListener (&heard);
        micro->setTweak (5, MultiTweak<1u> (0.2)); // a curve shape: the list hears the modulator
        EXPECT_GT (heard.changes, 0);
    }
    EXPECT_EQ (heard.deletions, 1);
    // Only the local reference is left, so the modulators gave back those they held.
    EXPECT_EQ (target->getReferenceCount(), 1);
}

} // namespace
