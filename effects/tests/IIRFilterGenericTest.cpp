/*
 * Runs filters made by the factory over short blocks and checks the samples against measured
 * gains, a second filter or a SoX run. Descriptors come from a designed low-pass or from raw b and
 * a values, so a test can also feed exact or broken coefficients. A filter keeps memory from one
 * block to the next. The tests that compare two filters therefore control which blocks each one
 * has seen, and a difference in history shows up as a difference in samples.
 */
#include "effects/IIRFilterGeneric.h"

#include "effects/IIRBandCutDesc.h"
#include "effects/IIRPeakingDesc.h"
#include "effects/IIRShelfDesc.h"
#include "effects/RiaaFilterDesc.h"
#include "effects/tests/support/FilterResponse.h"
#include "effects/tests/support/SoxRun.h"
#include "dsp/Backend.h"
#include "effects/tests/support/Facets.h"
#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

/** A filter from the factory, destroyed through it. */
struct FilterHandle
{
    // Without a descriptor the filter exists but is not ready; setDescriptor can supply one later.
    explicit FilterHandle (brx::IIRFilterDesc* d = nullptr)
        : filter (brx::IIRFilterFactory::create (testing_support::filterFacet(), d))
    {
    }
    ~FilterHandle() { brx::IIRFilterFactory::destroy (testing_support::filterFacet(), filter); }
    // A copy would hold the same pointer, and both destructors would destroy it.
    FilterHandle (const FilterHandle&) = delete;
    FilterHandle& operator= (const FilterHandle&) = delete;

    // Works only while the facet's factory yields the generic filter, because the cast gives null
    // for another type.
    brx::IIRFilterGeneric& generic() { return *dynamic_cast<brx::IIRFilterGeneric*> (filter); }
    brx::IIRFilter* filter;
};

// Type 2 runs as second-order sections, one for each two orders, while type 0 gives a direct-form
// filter. The result of computeCoefficients is not checked here, so an unusable design shows only
// in the test that runs it.
brx::IIRBandCutDesc lowPass (int order, double frequency = 1000.0, int type = 2)
{
    brx::IIRBandCutDesc d;
    d.type = type;
    d.sampleRate = 44100.0;
    d.frequency = frequency;
    // This is 1/√2, and a second-order low-pass has the gain Q at its cut-off: 20·log10(0.7071) =
    // −3.01 dB.
    d.q = 0.70710678;
    d.order = order;
    brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d);
    return d;
}

// Skips the design step, so a0 need not be 1 and a value that is not a number gets through. The
// order is b0, b1, b2, a0, a1, a2.
brx::IIRFilterDesc section (double b0, double b1, double b2, double a0, double a1, double a2)
{
    brx::IIRFilterDesc d;
    d.order = 2;
    d.numCoefficients = 6;
    const double c[] = {b0, b1, b2, a0, a1, a2};
    std::copy (std::begin (c), std::end (c), d.coefficients);
    return d;
}

// The same seed repeats the same block, so tests that need different blocks must pass different
// seeds. Samples stay within ±0.25, well below full scale.
std::vector<float> noise (size_t n, unsigned seed = 7)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-0.25f, 0.25f);
    std::vector<float> v (n);
    for (auto& x : v)
        x = uniform (random);
    return v;
}

} // namespace

TEST (IIRFilterGeneric, SectionsFollowTheOrder)
{
    struct Case
    {
        int order;
        int sections;
        double gainAtCutOff;
    };
    // Order 4 runs two equal sections, so their decibels add up: 2 × −3.01 = −6.02. Order 1 has no
    // full pair, so no section is made and the signal passes at 0 dB, yet the filter still counts
    // as ready.
    const Case cases[] = {{2, 1, -3.01}, {4, 2, -6.02}, {1, 0, 0.0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.order);
        auto d = lowPass (c.order);
        FilterHandle f (&d);
        EXPECT_TRUE (f.filter->isReady());
        EXPECT_EQ (f.generic().getNumSections(), c.sections);
        EXPECT_NEAR (testing_support::measuredGainDb (*f.filter, 1000.0, 44100.0), c.gainAtCutOff, 0.02);
    }
}

TEST (IIRFilterGeneric, CoefficientsAreNormalisedByA0AndTinyResultsBecomeZero)
{
    FilterHandle f;
    EXPECT_FALSE (f.filter->isReady());

    // b0 / a0 = 2 / 2 = 1, so the block comes back as it went in; without the division it would be
    // doubled.
    f.filter->setDescriptor (section (2, 0, 0, 2, 0, 0));
    std::vector<float> impulse{1.0f, 0.0f, 0.0f, 0.5f};
    f.filter->process (impulse.data(), 4);
    EXPECT_EQ (impulse, (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f}));

    // 1 × 5e-9 must become zero while 4 × 5e-9 = 2e-8 must survive, which places the flush limit
    // between the two.
    f.filter->setDescriptor (section (5e-9, 0, 0, 1, 0, 0));
    std::vector<float> block{1.0f, 4.0f};
    f.filter->process (block.data(), 2);
    EXPECT_EQ (block[0], 0.0f);
    EXPECT_FLOAT_EQ (block[1], 2e-8f);
}

TEST (IIRFilterGeneric, BypassLeavesBlockAndMemoryAndResumesFromThatMemory)
{
    auto d = lowPass (2);
    FilterHandle bypassed (&d), reference (&d);
    const auto a = noise (256, 1), b = noise (256, 2), c = noise (256, 3);

    auto first = a, firstRef = a;
    bypassed.filter->process (first.data(), 256);
    reference.filter->process (firstRef.data(), 256);

    // The reference never sees block b. If the bypassed filter took b into its memory, the two
    // would differ on block c.
    bypassed.filter->setBypassed (true);
    auto untouched = b;
    bypassed.filter->process (untouched.data(), 256);
    EXPECT_EQ (untouched, b);
    bypassed.filter->setBypassed (false);

    auto resumed = c, resumedRef = c;
    bypassed.filter->process (resumed.data(), 256);
    reference.filter->process (resumedRef.data(), 256);
    // Exact equality is possible because both filters have now done the same arithmetic on a and
    // then c.
    EXPECT_EQ (resumed, resumedRef);
}

TEST (IIRFilterGeneric, ASameOrderReloadKeepsTheMemoryAndAnotherOrderStartsFromSilence)
{
    auto d = lowPass (2);
    FilterHandle f (&d);
    // 64 frames of a constant 1 fill the memory, so that kept memory and silence give clearly
    // different next samples.
    std::vector<float> step (64, 1.0f);
    f.filter->process (step.data(), 64);

    auto brighter = lowPass (2, 5000.0);
    {
        // The scope covers the reload alone; the descriptor is designed before it.
        testing_support::ScopedRealtimeCheck check;
        f.filter->setDescriptor (brighter);
    }
    // From silence the first output for an input of 1 would be just b0 / a0, a small value for a
    // low-pass. A result above 0.5 therefore needs the old memory.
    float next = 1.0f;
    f.filter->process (&next, 1);
    EXPECT_GT (next, 0.5f); // the step's memory is still there

    // Going from order 2 to 4 changes the number of sections from one to two, so the result must
    // match a new filter that has processed nothing.
    auto fourth = lowPass (4, 5000.0);
    f.filter->setDescriptor (fourth);
    float fresh = 1.0f;
    f.filter->process (&fresh, 1);
    FilterHandle silentStart (&fourth);
    float expected = 1.0f;
    silentStart.filter->process (&expected, 1);
    EXPECT_EQ (fresh, expected);
}

TEST (IIRFilterGeneric, UnusableDescriptorsAreRefusedAndTheFilterKeepsItsOwn)
{
    auto d = lowPass (2);
    FilterHandle f (&d), reference (&d);

    // The return value of computeCoefficients is ignored on purpose of the check: what matters is
    // that the filter refuses the descriptor it leaves behind.
    brx::RiaaFilterDesc unlisted;
    unlisted.type = 8;
    unlisted.sampleRate = 12000.0;
    brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), unlisted);

    auto notFinite = section (1, std::nan (""), 0, 1, 0, 0);
    auto unset = brx::IIRFilterDesc{};

    // The cast gives the three pointers one type, which the braced list needs to be deduced.
    for (const brx::IIRFilterDesc* bad : {static_cast<brx::IIRFilterDesc*> (&unlisted), &notFinite, &unset})
        brx::IIRFilterFactory::setDescriptor (testing_support::filterFacet(), *f.filter, *bad);

    auto block = noise (128), expected = block;
    f.filter->process (block.data(), 128);
    reference.filter->process (expected.data(), 128);
    EXPECT_EQ (block, expected);
    // Equality alone would also hold if both filters had produced the same infinities.
    EXPECT_TRUE (std::all_of (block.begin(), block.end(), [] (float v) { return std::isfinite (v); }));
}

TEST (IIRFilterGeneric, DirectFormDesignsRunAsOneFilterOfTheirOrder)
{
    // A Butterworth low-pass is at −3.01 dB at its cut-off whatever its order, so the same figure
    // serves for 1 and 3.
    for (int order : {1, 3})
    {
        SCOPED_TRACE (order);
        auto d = lowPass (order, 2000.0, 0);
        FilterHandle f (&d);
        EXPECT_TRUE (f.generic().isDirectForm());
        EXPECT_NEAR (testing_support::measuredGainDb (*f.filter, 2000.0, 44100.0), -3.01, 0.02);
    }

    // Only the type and rate are set, with no call to computeCoefficients. The expected gain is
    // taken from the descriptor after create has received it.
    brx::IIRFilterDesc loudness;
    loudness.type = 10;
    loudness.sampleRate = 44100.0;
    FilterHandle weighting (&loudness);
    EXPECT_TRUE (weighting.generic().isDirectForm());
    const double designed = testing_support::designedResponseDb (loudness, 1000.0);
    EXPECT_NEAR (testing_support::measuredGainDb (*weighting.filter, 1000.0, 44100.0), designed, 0.05);
}

TEST (IIRFilterGeneric, DestroyOfNullDoesNothingAndNoBackEndMeansNoFilter)
{
    brx::IIRFilter* none = nullptr;
    brx::IIRFilterFactory::destroy (testing_support::filterFacet(), none);
    EXPECT_EQ (none, nullptr);

    // The back end is shared by the whole process, so it must be started again before the next
    // test. The check between is an EXPECT, which lets a failure still reach the restart.
    brx::shutdownBackend();
    EXPECT_EQ (brx::IIRFilterFactory::create (brx::Backend::instance().factory(), nullptr), nullptr);
    brx::initialiseBackend();
}

TEST (IIRFilterGeneric, ProcessingAndReloadingAllocateNothing)
{
    auto d = lowPass (4);
    FilterHandle f (&d);
    auto block = noise (512);
    // Declared last, so it starts after the setup has allocated and ends before the block and the
    // filter are freed.
    testing_support::ScopedRealtimeCheck check;
    f.filter->process (block.data(), 512);
    f.filter->setDescriptor (d);
    f.filter->process (block.data(), 512);
}

TEST (IIRFilterGeneric, WhiteNoiseThroughEverySectionTypeMatchesSox)
{
    testing_support::TempDirectory folder;
    const auto input = noise (44100);
    const auto in = folder.file ("in.f32");
    ASSERT_TRUE (testing_support::writeRawFloats (in, input));

    for (int type = 2; type <= 7; ++type)
    {
        SCOPED_TRACE (type);
        // This descriptor has each field set below, so it can serve the six types in turn.
        brx::IIRShelfDesc d;
        d.type = type;
        d.sampleRate = 44100.0;
        d.frequency = 1500.0;
        d.q = 0.9;
        d.gain = 2.0;
        d.order = 2;
        ASSERT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d));

        const auto out = folder.file ("out" + juce::String (type) + ".f32");
        ASSERT_TRUE (
            testing_support::runSox (in, out, 1, 44100, testing_support::biquadArguments (d.coefficients)));
        const auto expected = testing_support::readRawFloats (out);
        // The loop below indexes the SoX output by our length, so a shorter file must stop the
        // test here.
        ASSERT_EQ (expected.size(), input.size());

        // A new filter for each type starts from silence, as each SoX run does.
        FilterHandle f (&d);
        auto ours = input;
        f.filter->process (ours.data(), static_cast<int32_t> (ours.size()));

        double worst = 0.0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max (worst, std::abs (double (ours[i]) - double (expected[i])));
        EXPECT_LT (worst, 1e-4);
    }
}
