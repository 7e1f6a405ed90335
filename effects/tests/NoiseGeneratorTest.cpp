/*
 * Tests a noise generator whose behaviour is chosen by a descriptor: setDescriptor installs a
 * uniform or Gaussian implementation, generate fills a buffer from it, and getDescriptor reads the
 * parameters back. The generator takes a function that supplies its seed, and the tests pass fixed
 * ones to make sequences repeatable. Kind is -1 without an implementation, 0 for uniform and 1 for
 * Gaussian; a descriptor must agree with its kind in class as well. The statistical tests draw a
 * million values to keep the tolerances tight.
 */
#include "effects/NoiseGeneratorIpp.h"

#include "effects/GaussianImpl.h"
#include "effects/GaussianNoiseGeneratorDesc.h"
#include "effects/UniformImpl.h"
#include "effects/UniformNoiseGeneratorDesc.h"
#include "dsp/Backend.h"
#include "effects/tests/support/Facets.h"
#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

uint32_t fixedSecond()
{
    return 1234567u;
}

// One more than fixedSecond, to show that neighbouring seeds already give different sequences.
uint32_t laterSecond()
{
    return 1234568u;
}

// The buffer starts at -99, far outside the uniform ranges used here, so samples that generate
// leaves untouched can be recognised.
std::vector<float> generated (brx::NoiseGenerator& g, size_t n)
{
    std::vector<float> v (n, -99.0f);
    g.generate (v.data(), static_cast<int32_t> (n));
    return v;
}

} // namespace

TEST (NoiseGenerator, TheKindFollowsTheDescriptor)
{
    auto* g = brx::NoiseGeneratorFactory::create (testing_support::noiseFacet());
    ASSERT_NE (g, nullptr);
    EXPECT_EQ (g->getKind(), -1);
    EXPECT_EQ (generated (*g, 2), (std::vector<float>{-99.0f, -99.0f})); // nothing without an implementation

    brx::NoiseGeneratorFactory::setDescriptor (testing_support::noiseFacet(), *g,
                                               brx::UniformNoiseGeneratorDesc (0.0f, 1.0f));
    EXPECT_EQ (g->getKind(), 0);

    brx::UniformNoiseGeneratorDesc read (5.0f, 6.0f);
    // Spoilt on purpose, like the bounds 5 and 6, so that the values checked below can only have
    // been written by getDescriptor.
    read.kind = -1;
    g->getDescriptor (read);
    EXPECT_EQ (read.kind, 0);
    EXPECT_EQ (read.low, 0.0f);
    EXPECT_EQ (read.high, 1.0f);

    brx::GaussianNoiseGeneratorDesc other (3.0f, 3.0f);
    g->getDescriptor (other); // another class is left alone
    EXPECT_EQ (other.mean, 3.0f);

    brx::NoiseGeneratorFactory::setDescriptor (testing_support::noiseFacet(), *g,
                                               brx::GaussianNoiseGeneratorDesc (0.0f, 1.0f));
    EXPECT_EQ (g->getKind(), 1);

    // A plain base descriptor takes the implementation away again and brings the generator back to
    // kind -1.
    brx::NoiseGeneratorFactory::setDescriptor (testing_support::noiseFacet(), *g, brx::NoiseGeneratorDesc{});
    EXPECT_EQ (g->getKind(), -1);

    brx::NoiseGeneratorFactory::destroy (testing_support::noiseFacet(), g);
    EXPECT_EQ (g, nullptr);
    // The first destroy set the pointer to null; a second call with null has to be harmless.
    brx::NoiseGeneratorFactory::destroy (testing_support::noiseFacet(), g);
}

TEST (NoiseGenerator, ImplementationsMatchOnlyTheirOwnClassAndParameters)
{
    brx::UniformImpl uniform (1u);
    uniform.initialise (brx::UniformNoiseGeneratorDesc (0.0f, 1.0f));

    const brx::UniformNoiseGeneratorDesc same (0.0f, 1.0f), narrower (0.0f, 0.5f);
    const brx::GaussianNoiseGeneratorDesc gaussian (0.0f, 1.0f);
    // A match needs the same class and equal parameters: the Gaussian descriptor carries the same
    // numbers 0 and 1 and is still refused, as is null.
    EXPECT_TRUE (uniform.matches (&same));
    EXPECT_FALSE (uniform.matches (&narrower));
    EXPECT_FALSE (uniform.matches (&gaussian));
    EXPECT_FALSE (uniform.matches (nullptr));
}

TEST (NoiseGenerator, TheSameSeedAndDescriptorGiveTheSameSequence)
{
    brx::NoiseGeneratorIpp a (fixedSecond), b (fixedSecond), c (laterSecond);
    for (auto* g : {&a, &b, &c})
        g->setDescriptor (brx::GaussianNoiseGeneratorDesc (0.0f, 0.5f));

    const auto first = generated (a, 1000);
    EXPECT_EQ (first, generated (b, 1000));
    EXPECT_NE (first, generated (c, 1000));

    // Setting the matching descriptor again keeps the implementation: the sequence goes on.
    a.setDescriptor (brx::GaussianNoiseGeneratorDesc (0.0f, 0.5f));
    // b was not set again and serves as the reference for the second 1000 values; had a been
    // rebuilt from its seed, it would repeat the first 1000.
    EXPECT_EQ (generated (a, 1000), generated (b, 1000));
}

TEST (NoiseGenerator, ADescriptorWhoseClassDoesNotMatchItsKindIsIgnored)
{
    brx::NoiseGeneratorIpp g (fixedSecond);
    g.setDescriptor (brx::UniformNoiseGeneratorDesc (-1.0f, 1.0f));

    // Both mismatches are tried: a base descriptor that claims kind 1, then a Gaussian one that
    // claims kind 0. Trusting the kind alone would mean reading fields the object doesn't have.
    brx::NoiseGeneratorDesc claimsGaussian;
    claimsGaussian.kind = 1;
    g.setDescriptor (claimsGaussian);
    brx::UniformNoiseGeneratorDesc claimsUniformButIsGaussian;
    brx::GaussianNoiseGeneratorDesc mislabelled;
    mislabelled.kind = 0;
    g.setDescriptor (mislabelled);

    EXPECT_EQ (g.getKind(), 0);
    // Despite its name this is a true uniform descriptor, so it gets filled, and low = -1 shows
    // that the first setting survived both attempts.
    g.getDescriptor (claimsUniformButIsGaussian);
    EXPECT_EQ (claimsUniformButIsGaussian.low, -1.0f);
}

TEST (NoiseGenerator, UniformValuesStayInTheirHalfOpenRangeWithTheRightMean)
{
    brx::NoiseGeneratorIpp g (fixedSecond);
    g.setDescriptor (brx::UniformNoiseGeneratorDesc (-0.5f, 1.5f));

    const auto v = generated (g, 1000000);
    double sum = 0.0;
    for (float x : v)
    {
        ASSERT_GE (x, -0.5f);
        ASSERT_LT (x, 1.5f);
        // Summed in double, since a float total would lose low digits over a million additions.
        sum += x;
    }
    // The mean of 10^6 uniform values over a span of 2 has a standard error of 0.00058.
    EXPECT_NEAR (sum / double (v.size()), 0.5, 0.003);
}

TEST (NoiseGenerator, GaussianValuesHaveTheirMeanAndDeviation)
{
    brx::NoiseGeneratorIpp g (fixedSecond);
    g.setDescriptor (brx::GaussianNoiseGeneratorDesc (0.25f, 2.0f));

    const auto v = generated (g, 1000000);
    double sum = 0.0, squares = 0.0;
    for (float x : v)
    {
        sum += x;
        squares += double (x) * x;
    }
    const double mean = sum / double (v.size());
    // The root of the mean square minus the squared mean; with the ideal values, 4.0625 - 0.0625 =
    // 4, which gives 2.
    const double deviation = std::sqrt (squares / double (v.size()) - mean * mean);

    // Standard errors: 0.002 for the mean, 0.0014 for the deviation; the tolerances are five of them.
    EXPECT_NEAR (mean, 0.25, 0.01);
    EXPECT_NEAR (deviation, 2.0, 0.007);
}

TEST (NoiseGenerator, GeneratingAllocatesNothing)
{
    brx::NoiseGeneratorIpp g (fixedSecond);
    g.setDescriptor (brx::GaussianNoiseGeneratorDesc (0.0f, 1.0f));
    std::vector<float> block (512);

    // Starts after the buffer and the implementation exist, and ends before the vector frees its
    // memory, because locals are destroyed in reverse order.
    testing_support::ScopedRealtimeCheck check;
    g.generate (block.data(), 512);
}
