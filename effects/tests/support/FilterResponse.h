#pragma once

#include "effects/IIRFilter.h"
#include "effects/IIRFilterDesc.h"

#include <cmath>
#include <complex>
#include <vector>

namespace testing_support
{

/** |H| in dB at `hz` of a polynomial ratio b(z^-1) / a(z^-1). */
inline double polynomialResponseDb (const double* b, const double* a, int terms, double hz, double rate)
{
    const double w = 2.0 * M_PI * hz / rate;
    std::complex<double> numerator, denominator;
    for (int i = 0; i < terms; ++i)
    {
        const auto z = std::polar (1.0, -w * i);
        numerator += b[i] * z;
        denominator += a[i] * z;
    }
    return 20.0 * std::log10 (std::abs (numerator / denominator));
}

/** The designed response of a descriptor in dB: its coefficients as one polynomial ratio (a section, or the
    direct form of 2·order + 2 coefficients), repeated numBiquads times in biquad form. */
inline double designedResponseDb (const brx::IIRFilterDesc& d, double hz)
{
    const int terms = d.numCoefficients / 2;
    const double single =
        polynomialResponseDb (d.coefficients, d.coefficients + terms, terms, hz, d.sampleRate);

    if (d.biquadForm)
        return single * d.numBiquads;
    return single;
}

/** The gain in dB of a filter measured with a sine at `hz`: a second of settling, then the ratio of RMS
   levels over the next second. */
inline double measuredGainDb (brx::IIRFilter& filter, double hz, double rate)
{
    const int n = static_cast<int> (rate);
    std::vector<float> block (static_cast<size_t> (2 * n));
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<float> (0.5 * std::sin (2.0 * M_PI * hz * double (i) / rate));

    filter.reset();
    filter.process (block.data(), static_cast<int32_t> (block.size()));

    double out = 0.0;
    for (int i = n; i < 2 * n; ++i)
        out += double (block[size_t (i)]) * block[size_t (i)];
    const double in = 0.125 * n; // a 0.5 sine's mean square is 0.125
    return 10.0 * std::log10 (out / in);
}

} // namespace testing_support
