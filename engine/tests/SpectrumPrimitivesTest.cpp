/*
 * Compares the spectrum classes with results worked out independently: a slow double-precision
 * DFT, the standard square root, or a sine whose bin is known. Random signals go through an FFT
 * object, and the magnitudes are held against directMagnitudes() of the same input, windowed first
 * where the class applies a window. The square-root table is shared state that one test acquires
 * before its transform and releases at its end.
 */
#include "engine/graph/ComplexFftMagnitude.h"
#include "engine/graph/RealFftMagnitude.h"
#include "engine/graph/SlidingSpectrum.h"
#include "engine/graph/SpectrumOperations.h"
#include "audio/SqrtTable.h"
#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{

// The fixed seed gives the same signal on each run, so a tolerance that holds once keeps holding;
// other seeds give the tests different signals.
std::vector<float> randomSignal (int n, unsigned seed = 9)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> v (static_cast<size_t> (n));
    for (auto& x : v)
        x = uniform (random);
    return v;
}

/** |X(k)| of a direct DFT in double precision, k < n/2. */
std::vector<double> directMagnitudes (const std::vector<float>& x)
{
    const auto n = x.size();
    std::vector<double> out (n / 2);
    for (size_t k = 0; k < n / 2; ++k)
    {
        // Reducing k * j modulo n keeps the angle within one turn and so keeps its precision. For
        // n = 2048, k = 3 and j = 1000, 3000 becomes 952, which is the same point on the circle.
        std::complex<double> sum;
        for (size_t j = 0; j < n; ++j)
            sum += double (x[j]) * std::polar (1.0, -2.0 * M_PI * double (k * j % n) / double (n));
        out[k] = std::abs (sum);
    }
    return out;
}

} // namespace

// Tolerance: float transforms of 2048 values in [−1, 1] stay within 2e-3 of the double-precision DFT.
constexpr double kDftTolerance = 2e-3;

TEST (SpectrumPrimitives, TheRealFftMatchesADirectDftWithItsConstantBinDropped)
{
    // The argument is the order, the power of two: 2^11 = 2048 values in, 1024 magnitudes out.
    torvane_engine::RealFftMagnitude fft (11);
    ASSERT_EQ (fft.getSize(), 2048);
    const auto x = randomSignal (2048);
    std::vector<float> magnitudes (1024);
    {
        // The buffers are allocated before this scope, so compute() alone runs under the check.
        testing_support::ScopedRealtimeCheck check;
        fft.compute (x.data(), magnitudes.data());
    }

    const auto expected = directMagnitudes (x);
    EXPECT_EQ (magnitudes[0], 0.0f);
    for (size_t k = 1; k < 1024; ++k)
        ASSERT_NEAR (magnitudes[k], expected[k], kDftTolerance) << k;
}

TEST (SpectrumPrimitives, TheTablePathAgreesWithTheSquareRootToTheTablesResolution)
{
    // The table must be held while compute() and tableSqrt() use it, so the release comes last.
    bpm_analysis::acquireSqrtTable();
    torvane_engine::RealFftMagnitude fft (11);
    auto x = randomSignal (2048, 4);
    // Uniform values have a mean square of 1/3, so an average bin has a square magnitude of 2048 /
    // 3, about 683. Scaling by 0.05 multiplies that by 0.0025 and brings it to about 1.7.
    for (auto& v : x)
        v *= 0.05f; // bins below 50 in square magnitude, where the table serves
    std::vector<float> magnitudes (1024);
    fft.compute (x.data(), magnitudes.data());

    const float* spectrum = fft.getSpectrum();
    for (int k = 1; k < 1024; ++k)
    {
        // The spectrum is interleaved: bin k has its real part at 2k and its imaginary part at 2k
        // + 1.
        const float power = spectrum[2 * k] * spectrum[2 * k] + spectrum[2 * k + 1] * spectrum[2 * k + 1];
        EXPECT_NEAR (bpm_analysis::tableSqrt (power), std::sqrt (power), 0.016f) << k;
        EXPECT_NEAR (magnitudes[size_t (k)], std::sqrt (power), 0.016f) << k;
    }
    bpm_analysis::releaseSqrtTable();
}

TEST (SpectrumPrimitives, TheComplexFftIsTheDftOfTheHannWindowedInput)
{
    torvane_engine::ComplexFftMagnitude fft (2048);
    const auto x = randomSignal (2048, 2);
    std::vector<float> magnitudes (1024);
    fft.compute (x.data(), magnitudes.data(), false);

    std::vector<float> windowed (x.size());
    torvane_engine::spectrum_ops::applyHann (windowed.data(), x.data(), x.size());
    const auto expected = directMagnitudes (windowed);
    // Starts at bin 0, because this transform keeps the constant bin that the real one sets to
    // zero.
    for (size_t k = 0; k < 1024; ++k)
        ASSERT_NEAR (magnitudes[k], expected[k], kDftTolerance) << k;

    // With the last argument true the magnitudes are stretched so that the smallest is exactly 0
    // and the largest exactly 1.
    fft.compute (x.data(), magnitudes.data(), true);
    float low = 1, high = 0;
    for (float m : magnitudes)
        low = std::min (low, m), high = std::max (high, m);
    EXPECT_EQ (low, 0.0f);
    EXPECT_EQ (high, 1.0f);
}

TEST (SpectrumPrimitives, NormalisingSilenceGivesZerosNotNaN)
{
    torvane_engine::ComplexFftMagnitude fft (2048);
    // The output starts at 7 so that a value left unwritten fails. In silence the smallest and
    // largest magnitudes are equal, and a plain stretch would divide zero by zero.
    std::vector<float> silence (2048, 0.0f), magnitudes (1024, 7.0f);
    fft.compute (silence.data(), magnitudes.data(), true);
    for (float m : magnitudes)
        ASSERT_EQ (m, 0.0f);
}

TEST (SpectrumPrimitives, SlidingSpectraAndOrdersFollowTheirSizes)
{
    torvane_engine::SlidingSpectrum small (256, 128), large (2048, 1024), narrow (256, 200);
    EXPECT_EQ (small.getOrder(), 8);
    EXPECT_EQ (large.getOrder(), 11);
    EXPECT_EQ (narrow.getHop(), 128); // a window shorter than twice the hop moves by half itself

    EXPECT_EQ (torvane_engine::spectrum_ops::fftOrderOf (8192), 13);
    // A size that is no power of two rounds down: 2048 <= 3000 < 4096 gives 11.
    EXPECT_EQ (torvane_engine::spectrum_ops::fftOrderOf (3000), 11);

    // A sine in the middle of the window peaks at its bin.
    std::vector<float> samples (128), magnitudes (128);
    // Two pushes of 128 fill the window of 256. The phase runs on across them, so the window holds
    // 32 whole cycles and the peak falls on bin 32.
    for (int push = 0; push < 2; ++push)
    {
        for (int i = 0; i < 128; ++i)
            samples[size_t (i)] = float (std::sin (2.0 * M_PI * 32.0 * double (push * 128 + i) / 256.0));
        small.push (samples.data(), magnitudes.data());
    }
    EXPECT_EQ (std::max_element (magnitudes.begin(), magnitudes.end()) - magnitudes.begin(), 32);
}
