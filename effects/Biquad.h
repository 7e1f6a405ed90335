#pragma once

namespace xfx
{

/** A second-order section in direct form I, double precision, with normalised coefficients. One
    thread. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    /** One sample through the section. */
    double step (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** Forgets the history. */
    void clearHistory() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    /** The constant-peak band-pass at f Hz with a bandwidth of bw octaves at rate fs. */
    void setBandPass (double f, double bw, double fs) noexcept;
};

} // namespace xfx
