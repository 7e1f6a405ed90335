#pragma once

namespace torvane_engine
{

/** A second-order section in double precision: y = b0·x + b1·x1 + b2·x2 − a1·y1 − a2·y2. Its state starts at
    zero. One thread at a time; no allocation. */
class Biquad
{
public:
    /** A section with the given coefficients and zero state. */
    Biquad (double feedForward0, double feedForward1, double feedForward2, double feedBack1,
            double feedBack2) noexcept
        : a1 (feedBack1), a2 (feedBack2), b0 (feedForward0), b1 (feedForward1), b2 (feedForward2)
    {
    }

    /** Filters one value with the section's own previous inputs. */
    double process (double x) noexcept { return process (x, x1, x2); }

    /** Filters one value taking `previous` and `beforePrevious` as its last two inputs; the output state goes
     * on. */
    double process (double x, double previous, double beforePrevious) noexcept
    {
        const double y = b0 * x + b1 * previous + b2 * beforePrevious - a1 * y1 - a2 * y2;
        x2 = previous;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    double a1, a2, b0, b1, b2;
    double y1 = 0.0, y2 = 0.0, x1 = 0.0, x2 = 0.0;
};

} // namespace torvane_engine
