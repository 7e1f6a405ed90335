/*
 * Checks filter design from a descriptor's type, rate, frequency, q, gain and order to its
 * coefficients. The design call fills the descriptor in place and reports success, and the tests
 * then compare coefficients directly or compute the response in dB from them. The numerator comes
 * first and the denominator follows, each with order + 1 entries. Failure comes in two forms: an
 * unknown type clears the descriptor, while an unusable rate leaves its coefficients as they were.
 */
#include "effects/IIRFilterDesc.h"

#include "effects/AntiAliasingFilterDesc.h"
#include "effects/IIRBandCutDesc.h"
#include "effects/IIRBandPassDesc.h"
#include "effects/IIRPeakingDesc.h"
#include "effects/IIRShelfDesc.h"
#include "effects/RiaaFilterDesc.h"
#include "effects/tests/support/FilterResponse.h"
#include "dsp/Backend.h"
#include "effects/tests/support/Facets.h"
#include "dsp/tests/support/SelectedBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using testing_support::designedResponseDb;

// The descriptor type is a template parameter because some sections need their own class. The
// default q is 1/√2, which gives −3.01 dB at the cut-off. Success is expected inside, so the tests
// for refused designs call computeCoefficients themselves.
template <typename Desc = brx::IIRBandCutDesc>
Desc design (int type, double rate, double frequency, double q = 0.70710678, double gain = 1.0, int order = 2,
             bool biquadForm = false)
{
    Desc d;
    d.type = type;
    d.sampleRate = rate;
    d.frequency = frequency;
    d.q = q;
    d.gain = gain;
    d.order = order;
    d.biquadForm = biquadForm;
    EXPECT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d));
    return d;
}

bool sameCoefficients (const brx::IIRFilterDesc& a, const brx::IIRFilterDesc& b)
{
    // The whole array is compared, including entries past numCoefficients, so values left over
    // from an earlier design count as a difference.
    return std::equal (std::begin (a.coefficients), std::end (a.coefficients), std::begin (b.coefficients));
}

bool allFinite (const brx::IIRFilterDesc& d)
{
    return std::all_of (d.coefficients, d.coefficients + d.numCoefficients,
                        [] (double c) { return std::isfinite (c); });
}

} // namespace

TEST (IIRFilterDesc, ResonantLowPassMatchesItsFormulaAndIsMinus3dBAtTheCutOff)
{
    const auto d = design (2, 44100.0, 1000.0);

    EXPECT_EQ (d.numCoefficients, 6);
    EXPECT_NEAR (d.coefficients[0], 0.0050663, 1e-7);
    EXPECT_NEAR (d.coefficients[1], 0.0101325, 1e-7);
    // The denominator is not scaled to begin with 1 here: this entry is 1 + sin(w) / 2q with w =
    // 2π × 1000 / 44100, or 1 + 0.1004. A reader of the coefficients has to divide by it.
    EXPECT_NEAR (d.coefficients[3], 1.1004051, 1e-7);
    EXPECT_NEAR (designedResponseDb (d, 1000.0), -3.01, 0.01);
}

TEST (IIRFilterDesc, APeakOfGainOneIsFlat)
{
    for (double f : {50.0, 1000.0, 15000.0})
        for (double q : {0.1, 0.7, 8.0})
        {
            const auto d = design<brx::IIRPeakingDesc> (5, 48000.0, f, q, 1.0);
            // Equal numerator and denominator cancel, so the gain is 1 at every frequency.
            EXPECT_TRUE (std::equal (d.coefficients, d.coefficients + 3, d.coefficients + 3));
            EXPECT_EQ (d.order, 2);
            EXPECT_FALSE (d.biquadForm);
        }
}

TEST (IIRFilterDesc, SectionsFromBandPassOnRaiseTheirFrequencyTo2Hz)
{
    EXPECT_TRUE (sameCoefficients (design<brx::IIRPeakingDesc> (5, 44100.0, 1.0, 0.7, 2.0),
                                   design<brx::IIRPeakingDesc> (5, 44100.0, 2.0, 0.7, 2.0)));
    // The lower limit does not apply to type 2, so 1 Hz and 2 Hz remain different designs.
    EXPECT_FALSE (sameCoefficients (design (2, 44100.0, 1.0), design (2, 44100.0, 2.0)));
}

TEST (IIRFilterDesc, BiquadFormsRaiseOrRoundTheOrder)
{
    struct Case
    {
        const char* name;
        int type;
        int order, numBiquads;
    };
    // All three ask for order 3. Types 4 and 0 go up to 4 and use two biquads. Type 1 keeps the
    // order 3, and 3 / 2 in whole numbers gives one biquad. The coefficient count stays 6, because
    // one section is stored and numBiquads tells how often it is used.
    const Case cases[] = {
        {"band-pass raises", 4, 4, 2}, {"low-pass raises", 0, 4, 2}, {"high-pass rounds down", 1, 3, 1}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto d = design<brx::IIRBandPassDesc> (c.type, 44100.0, 1000.0, 0.7, 1.0, 3, true);
        EXPECT_EQ (d.order, c.order);
        EXPECT_EQ (d.numBiquads, c.numBiquads);
        EXPECT_EQ (d.numCoefficients, 6);
        EXPECT_TRUE (d.biquadForm);
    }
}

TEST (IIRFilterDesc, ButterworthsOfEveryOrderMeetTheirCutOffAndSlope)
{
    const double rate = 44100.0;

    const auto first = design (0, rate, 1000.0, 0.7, 1.0, 1);
    EXPECT_EQ (first.numCoefficients, 4);
    EXPECT_NEAR (designedResponseDb (first, 1000.0), -3.01, 0.01);
    EXPECT_NEAR (designedResponseDb (first, 0.0), 0.0, 1e-9);
    // The cut-off of 20 Hz puts 400 and 800 Hz far up the slope, where a first-order filter loses
    // 6.02 dB per octave. Nearer to the cut-off the fall would be smaller.
    const auto gentle = design (0, rate, 20.0, 0.7, 1.0, 1);
    EXPECT_NEAR (designedResponseDb (gentle, 400.0) - designedResponseDb (gentle, 800.0), 6.02, 0.05);

    const auto isolator = design (0, rate, 1000.0, 0.7, 1.0, 4, true);
    // Two identical second-order sections of −3.01 dB each add up to −6.02 dB. A single
    // fourth-order Butterworth would be at −3.01 dB here.
    EXPECT_NEAR (designedResponseDb (isolator, 1000.0), -6.02, 0.01);

    for (int order : {3, 4, 5, 8})
        for (int type : {0, 1})
        {
            SCOPED_TRACE (testing::Message() << "order " << order << " type " << type);
            const auto d = design (type, rate, 2000.0, 0.7, 1.0, order);
            // Numerator and denominator have order + 1 entries each, so order 3 needs 8.
            EXPECT_EQ (d.numCoefficients, 2 * order + 2);
            EXPECT_NEAR (designedResponseDb (d, 2000.0), -3.01, 0.01);
            // The pass band is measured where it is exactly flat: at 0 Hz for the low-pass and at
            // Nyquist for the high-pass.
            EXPECT_NEAR (designedResponseDb (d, type == 0 ? 0.0 : rate / 2.0), 0.0, 1e-6);
            // An octave into the stop band: the analog prototype's fall, at the pre-warped frequency ratio.
            const double probe = type == 0 ? 4000.0 : 1000.0;
            // The digital design bends the frequency axis, so distances are compared as tangents.
            // For the low-pass, tan at 4000 Hz over tan at 2000 Hz is 2.042 instead of 2. With
            // order 3 that gives −10 log10(1 + 2.042^6), about −18.7 dB.
            const double ratio = std::tan (M_PI * 2000.0 / rate) / std::tan (M_PI * probe / rate);
            const double expected =
                -10.0 * std::log10 (1.0 + std::pow (type == 0 ? 1.0 / ratio : ratio, 2 * order));
            EXPECT_NEAR (designedResponseDb (d, probe), expected, 0.01);
        }
}

TEST (IIRFilterDesc, SecondOrderButterworthsAreExactlyThePlainFormulas)
{
    const double k = 1.0 / std::tan (M_PI * 1000.0 / 44100.0);
    const double n = 1.0 / (1.0 + std::sqrt (2.0) * k + k * k);
    const auto low = design (0, 44100.0, 1000.0);
    // Exact equality also depends on the order of the arithmetic. Rearranging the formula in the
    // design code can change the last bit and fail here. Unlike type 2, this design scales its
    // denominator to begin with 1.
    EXPECT_EQ (low.coefficients[0], n);
    EXPECT_EQ (low.coefficients[1], 2.0 * n);
    EXPECT_EQ (low.coefficients[3], 1.0);
    EXPECT_EQ (low.coefficients[4], 2.0 * n * (1.0 - k * k));
    EXPECT_EQ (low.numCoefficients, 6);

    const auto high = design (1, 44100.0, 1000.0);
    EXPECT_NEAR (designedResponseDb (high, 1000.0), -3.01, 0.01);
    // A second-order high-pass loses about 40 dB a decade below its cut-off.
    EXPECT_LT (designedResponseDb (high, 100.0), -39.0);
}

TEST (IIRFilterDesc, RiaaTakesTheRowOfTheTruncatedRate)
{
    brx::RiaaFilterDesc d;
    d.type = 8;
    d.curve = 1;
    // The fraction is dropped, not rounded, so 44100.9 still finds the row for 44100.
    d.sampleRate = 44100.9;
    ASSERT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d));
    EXPECT_EQ (d.coefficients[0], 0.1718357476269);
    EXPECT_EQ (d.coefficients[4], -1.730255071225);
    EXPECT_NEAR (designedResponseDb (d, 1000.0), 0.0, 0.05);
    EXPECT_NEAR (designedResponseDb (d, 20.0), 19.3, 0.1);
    EXPECT_NEAR (designedResponseDb (d, 20000.0), -26.5, 0.2);

    auto recording = d;
    // Curve 0 is the inverse of curve 1, so its level at 20 Hz is the same number of dB with the
    // opposite sign.
    recording.curve = 0;
    ASSERT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), recording));
    EXPECT_NEAR (designedResponseDb (recording, 20.0), -designedResponseDb (d, 20.0), 0.01);

    // There is no row for this rate, yet the call succeeds and gives all zeros. The equal-loudness
    // stages refuse such a rate instead, so success alone does not mean a usable RIAA filter.
    d.sampleRate = 12000.0;
    EXPECT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d));
    EXPECT_TRUE (std::all_of (d.coefficients, d.coefficients + 6, [] (double c) { return c == 0.0; }));
}

TEST (IIRFilterDesc, AntiAliasingTakesARatioOrAFractionOfNyquist)
{
    auto withCutoff = [] (double cutoff)
    {
        brx::AntiAliasingFilterDesc d;
        d.type = 9;
        d.setCutoff (cutoff);
        EXPECT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d));
        return d;
    };

    // A value above 1 is taken as a ratio and inverted, so 2 designs the same filter as 0.5.
    EXPECT_TRUE (sameCoefficients (withCutoff (2.0), withCutoff (0.5)));
    // 0 and 0.002 give the same filter and 0.004 a different one, so very small cut-offs are
    // raised to a common floor.
    EXPECT_TRUE (sameCoefficients (withCutoff (0.0), withCutoff (0.002)));
    EXPECT_FALSE (sameCoefficients (withCutoff (0.0), withCutoff (0.004)));
    EXPECT_NEAR (withCutoff (1.0).coefficients[0], 1.0, 1e-9); // x = 0.5: K = 0
}

TEST (IIRFilterDesc, EqualLoudnessStagesComeFromTheirTablesAndRefuseOtherRates)
{
    brx::IIRFilterDesc yule;
    yule.type = 10;
    yule.sampleRate = 44100.0;
    ASSERT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), yule));
    EXPECT_EQ (yule.order, 10);
    // Order 10 needs 11 numerator and 11 denominator entries, so index 11 is the denominator's
    // leading 1.
    EXPECT_EQ (yule.numCoefficients, 22);
    EXPECT_EQ (yule.coefficients[0], 0.05418656406430);
    EXPECT_EQ (yule.coefficients[10], -0.00187763777362);
    EXPECT_EQ (yule.coefficients[11], 1.0);
    EXPECT_EQ (yule.coefficients[12], -3.47845948550071);

    const auto before = yule;
    yule.sampleRate = 88200.0;
    // The refusal must come before anything is written, so the coefficients of the earlier 44100
    // design remain.
    EXPECT_FALSE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), yule));
    EXPECT_TRUE (sameCoefficients (yule, before));

    brx::IIRFilterDesc butter;
    butter.type = 11;
    butter.sampleRate = 44100.0;
    ASSERT_TRUE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), butter));
    EXPECT_TRUE (butter.biquadForm);
    EXPECT_EQ (butter.numBiquads, 1);
    const double expected[] = {0.98500175787242,  -1.97000351574484, 0.98500175787242, 1.0,
                               -1.96977855582618, 0.9702284756635};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ (butter.coefficients[i], expected[i]) << "at " << i;

    const auto kept = butter;
    butter.sampleRate = 88200.0;
    EXPECT_FALSE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), butter));
    EXPECT_TRUE (sameCoefficients (butter, kept));
}

TEST (IIRFilterDesc, UnknownTypesClearTheDescriptor)
{
    for (int type : {12, -1})
    {
        // Starting from a valid design makes the clearing visible, since a new descriptor might
        // hold zeros already.
        auto d = design (2, 44100.0, 1000.0);
        d.type = type;
        EXPECT_FALSE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d));
        EXPECT_EQ (d.order, -1);
        EXPECT_TRUE (std::all_of (std::begin (d.coefficients), std::end (d.coefficients),
                                  [] (double c) { return c == 0.0; }));
    }
}

TEST (IIRFilterDesc, ParametersThatWouldGiveNonFiniteSectionsAreLimited)
{
    // At or above Nyquist the design is made at floor(fs/2) − 1 Hz.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7})
    {
        SCOPED_TRACE (type);
        const auto atNyquist = design<brx::IIRShelfDesc> (type, 44100.0, 22050.0, 0.7, 2.0);
        const auto above = design<brx::IIRShelfDesc> (type, 44100.0, 30000.0, 0.7, 2.0);
        // floor(44100 / 2) − 1 is 22049, so this design is the reference that both higher
        // frequencies have to match.
        const auto limit = design<brx::IIRShelfDesc> (type, 44100.0, 22049.0, 0.7, 2.0);
        EXPECT_TRUE (sameCoefficients (atNyquist, limit));
        EXPECT_TRUE (sameCoefficients (above, limit));
        EXPECT_TRUE (allFinite (limit));

        // A quality factor of 0 (or below, or not finite) becomes 1e-6; small positive ones stay.
        for (double q : {0.0, -1.0, std::nan ("")})
            EXPECT_TRUE (allFinite (design<brx::IIRShelfDesc> (type, 44100.0, 1000.0, q, 2.0)));
    }

    // This keeps the lower limit for q from being set too high: 0.01 must still be used as given
    // and not be treated like 1e-6.
    EXPECT_FALSE (sameCoefficients (design (2, 44100.0, 1000.0, 0.01), design (2, 44100.0, 1000.0, 1e-6)));

    // A peak whose gain has a square root of 0 designs with A = 1e-5; the shelves stay finite at A = 0.
    EXPECT_TRUE (allFinite (design<brx::IIRPeakingDesc> (5, 44100.0, 1000.0, 0.7, 0.0)));
    // A gain of −1 has no real square root, so it has to be limited before the root is taken, or
    // the coefficients would become NaN.
    EXPECT_TRUE (allFinite (design<brx::IIRShelfDesc> (6, 44100.0, 1000.0, 0.7, -1.0)));
}

TEST (IIRFilterDesc, ARateOfZeroOrLessFailsAndChangesNothing)
{
    for (int type : {0, 2, 5, 8, 10})
    {
        SCOPED_TRACE (type);
        auto d = design (2, 44100.0, 1000.0);
        // The copy is taken before the type and rate change. A rate of 0 must be rejected before
        // any type's design starts to write, so both coefficients and order are compared with it.
        const auto before = d;
        d.type = type;
        d.sampleRate = 0.0;
        EXPECT_FALSE (brx::IIRFilterDesc::computeCoefficients (testing_support::filterFacet(), d));
        EXPECT_TRUE (sameCoefficients (d, before));
        EXPECT_EQ (d.order, before.order);
    }
}
