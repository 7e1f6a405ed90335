/*
 * Checks the curve that shapes a modulation value in 0..1, with a separate set of shape values for
 * each of two sources. Shapes are set by index through setTweak and take effect in apply, which
 * gets the source number and the input. The tests start from a fresh curve, which passes its input
 * through unchanged, so one changed shape accounts for the whole result.
 */
#include "effects/LogCurve.h"
#include "effects/ModulatorCurve.h"

#include "effects/tests/support/TestUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using fx::MultiTweak;

// The order is that of the curve's tweak list, since these values are passed as setTweak indices;
// the first test pins the same order by name.
enum
{
    kInvert,
    kMin,
    kMax,
    kBegin,
    kEnd,
    kCurvature,
    kAsymmetry,
    kOrigin
};

TEST (ModulatorCurve, ListsItsEightShapesInOrder)
{
    fx::ModulatorCurve<2u> curve;
    const char* names[] = {"Invert", "Min", "Max", "Begin", "End", "Curvature", "Asymmetry", "CurveOrigin"};
    ASSERT_EQ (curve.getNumTweaks(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (curve.getTweakInfo (i).name, names[i]);
        EXPECT_EQ (curve.getTweakInfo (i).valueCount, 2);
    }
    // Compared by address: index 8 is one past the last shape and must give the shared invalid
    // entry, not a copy of it.
    EXPECT_EQ (&curve.getTweakInfo (8), &fx::TweakInfo::invalid());
}

TEST (ModulatorCurve, ShapesFollowTheirTransfers)
{
    struct Case
    {
        const char* name;
        int shape;
        double value;
        double x, expected;
    };
    // The windows are linear: Max 0.5 scales 0.5 to 0.5 * 0.5 = 0.25, and Begin 0.5 maps 0.75 to
    // (0.75 - 0.5) / (1 - 0.5) = 0.5.
    const Case cases[] = {
        {"identity", kInvert, 0.0, 0.3, 0.3},
        {"invert", kInvert, 1.0, 0.3, 0.7},
        {"small curvature is none", kCurvature, 0.04, 0.3, 0.3},
        {"curvature leaves the split point", kCurvature, 1.0, 0.5, 0.5},
        {"origin folds 0", kOrigin, 0.5, 0.0, 1.0},
        {"origin folds 1", kOrigin, 0.5, 1.0, 1.0},
        {"origin at its point", kOrigin, 0.5, 0.5, 0.0},
        {"output window", kMax, 0.5, 0.5, 0.25},
        {"input window", kBegin, 0.5, 0.75, 0.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fx::ModulatorCurve<2u> curve;
        curve.setTweak (c.shape, MultiTweak<1u> (c.value));
        EXPECT_NEAR (curve.apply (0, c.x), c.expected, 1e-12);
        EXPECT_NEAR (curve.apply (1, c.x), c.expected, 1e-12);
    }

    fx::ModulatorCurve<2u> identity;
    // Steps of 0.125 are exact in binary, so x reaches 1.0 itself and the results can be compared
    // without a tolerance.
    for (double x = 0.0; x <= 1.0; x += 0.125)
        EXPECT_EQ (identity.apply (0, x), x);
}

TEST (LogCurve, CurvatureOneBendsTheMiddleExponentially)
{
    fx::LogCurve<2u> log;
    log.setTweak (0, MultiTweak<1u> (1.0));
    // Curvature 1 gives an exponent of 20 * x, here 10, so the middle falls to about 0.000045.
    EXPECT_DOUBLE_EQ (log.apply (0, 0.5), (std::exp (10.0) - 1.0) / (std::exp (20.0) - 1.0));
    log.setTweak (0, MultiTweak<1u> (7.0));
    EXPECT_EQ (log.getTweak (0).getValue (0), 1.0); // limited to -1..1
}

TEST (ModulatorCurve, WindowEndsStayOrderedPerSource)
{
    fx::ModulatorCurve<2u> curve;
    curve.setTweak (kBegin, fx_test::twoValues (0.2, 0.4));
    curve.setTweak (kEnd, fx_test::twoValues (0.1, 0.9));
    EXPECT_EQ (curve.getTweak (kEnd).getValue (0), 0.2); // below Begin: Begin
    EXPECT_EQ (curve.getTweak (kEnd).getValue (1), 0.9);

    curve.setTweak (kBegin, MultiTweak<1u> (0.5)); // one value for both, each against its own End
    // Source 0 has its End at 0.2, so Begin stops there, while source 1 has room up to 0.9 and
    // takes 0.5.
    EXPECT_EQ (curve.getTweak (kBegin).getValue (0), 0.2);
    EXPECT_EQ (curve.getTweak (kBegin).getValue (1), 0.5);

    curve.setTweak (kMin, MultiTweak<1u> (-3.0));
    EXPECT_EQ (curve.getTweak (kMin).getValue (0), 0.0);
}

TEST (ModulatorCurve, TellsItsListenersOfEveryShapeChange)
{
    struct Counter final : public fx::TweakableListener
    {
        void tweakableChanged (const fx::Tweakable*) override { ++changes; }
        int changes = 0;
    } counter;
    fx::ModulatorCurve<2u> curve;
    curve.addListener (&counter);
    curve.setTweak (kAsymmetry, MultiTweak<1u> (0.2));
    // An index outside the list changes nothing and must not notify, so the count stays at 1.
    curve.setTweak (99, MultiTweak<1u> (0.2));
    EXPECT_EQ (counter.changes, 1);
    curve.removeListener (&counter);
}

} // namespace
