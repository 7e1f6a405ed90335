/*
 * Checks how a polynomial is sampled over a range and how its zeros are marked. Coefficients are
 * added from the highest power down; sample takes the steps and the two ends, stores the values
 * and returns the last one. Where the sign changes between two points, one of them is set to
 * exactly 0 and counted. The last test reads the initial state of ParabolicGlide in the same way.
 */
#include "audio/DiscretePolynom.h"
#include "audio/ParabolicGlide.h"

#include <gtest/gtest.h>

TEST (DiscretePolynom, SamplesAParabolaThroughAnExactZero)
{
    brio::DiscretePolynom polynom;
    for (const double c : {1.0, 0.0, -0.25})
        polynom.addCoefficient (c);
    // x * x - 0.25 at 0, 0.5 and 1 gives -0.25, 0 and 0.75. The exact zero counts once, although
    // the sign differs on its two sides.
    EXPECT_DOUBLE_EQ (polynom.sample (2, 0.0, 1.0), 0.75);
    ASSERT_EQ (polynom.getValueCount(), 3);
    EXPECT_DOUBLE_EQ (polynom.getValues()[0], -0.25);
    EXPECT_EQ (polynom.getValues()[1], 0.0);
    EXPECT_DOUBLE_EQ (polynom.getValues()[2], 0.75);
    EXPECT_EQ (polynom.getZeroCount(), 1);
}

TEST (DiscretePolynom, ZeroesTheSampleNearerToZeroWhereTheSignChanges)
{
    // x - 0.3 over 0, 0.25, 0.5, 0.75, 1: -0.3, -0.05, 0.2, 0.45, 0.7; -0.05 is nearer to 0 than 0.2.
    brio::DiscretePolynom polynom;
    polynom.addCoefficient (1.0);
    polynom.addCoefficient (-0.3);
    polynom.sample (4, 0.0, 1.0);
    ASSERT_EQ (polynom.getValueCount(), 5);
    EXPECT_EQ (polynom.getValues()[1], 0.0);
    EXPECT_NEAR (polynom.getValues()[2], 0.2, 1e-12);
    EXPECT_EQ (polynom.getZeroCount(), 1);

    // x - 0.4: -0.15 then 0.1; the later one is nearer, so it becomes 0.
    polynom.clear();
    EXPECT_EQ (polynom.getZeroCount(), 0);
    polynom.addCoefficient (1.0);
    polynom.addCoefficient (-0.4);
    polynom.sample (4, 0.0, 1.0);
    EXPECT_NEAR (polynom.getValues()[1], -0.15, 1e-12);
    EXPECT_EQ (polynom.getValues()[2], 0.0);
    EXPECT_EQ (polynom.getZeroCount(), 1);

    // A change of sign at the last point zeroes the one before it and keeps the true end value.
    polynom.clear();
    polynom.addCoefficient (1.0);
    polynom.addCoefficient (-0.9);
    // Nearness alone would pick the end point: the values are -0.15 at 0.75 and 0.1 at 1.
    EXPECT_NEAR (polynom.sample (4, 0.0, 1.0), 0.1, 1e-12);
    EXPECT_EQ (polynom.getValues()[3], 0.0);
    EXPECT_EQ (polynom.getZeroCount(), 1);
}

TEST (DiscretePolynom, SamplesOnceWhenTheRangeIsEmptyOrTheStepsAreNone)
{
    brio::DiscretePolynom polynom;
    polynom.addCoefficient (2.0);
    polynom.addCoefficient (1.0);
    // 2x + 1 is 3 at x = 1. An empty range stores one value despite the 8 steps, while zero steps
    // over a real range store two.
    EXPECT_DOUBLE_EQ (polynom.sample (8, 1.0, 1.0), 3.0);
    EXPECT_EQ (polynom.getValueCount(), 1);
    EXPECT_DOUBLE_EQ (polynom.sample (0, 0.0, 1.0), 3.0);
    EXPECT_EQ (polynom.getValueCount(), 2);
}

TEST (ParabolicGlide, StartsAsTheConstantOneSampledOnce)
{
    brio::ParabolicGlide glide;
    ASSERT_EQ (glide.getValueCount(), 2);
    EXPECT_EQ (glide.getValues()[0], 1.0);
    EXPECT_EQ (glide.getValues()[1], 1.0);
    EXPECT_EQ (glide.getZeroCount(), 0);
    EXPECT_EQ (glide.evaluate (123.0), 1.0);
}
