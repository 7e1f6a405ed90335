/*
 * Computes band-pass coefficients already divided by a0, as step expects; a sine of exactly zero,
 * as at f = 0, yields alpha 0 instead of a division by zero.
 */
#include "effects/Biquad.h"

#include <cmath>

namespace xfx
{

void Biquad::setBandPass (double f, double bw, double fs) noexcept
{
    const double w0 = 2.0 * 3.14159265358979323846 * f / fs;
    const double sinW = std::sin (w0);
    const double alpha = sinW == 0.0 ? 0.0 : sinW * std::sinh (std::log (2.0) / 2.0 * bw * w0 / sinW);
    const double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b1 = 0.0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos (w0) / a0;
    a2 = (1.0 - alpha) / a0;
}

} // namespace xfx
