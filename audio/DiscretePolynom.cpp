/*
 * Evaluates a polynomial at evenly spaced points and snaps the curve to exactly 0 where it changes
 * sign. The sampling loop passes its results through append, which may rewrite the value stored
 * just before.
 */
#include "audio/DiscretePolynom.h"

#include <cmath>

namespace brio
{

namespace
{
    bool polynomSignsAreOpposite (double a, double b) noexcept
    {
        return (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0);
    }
} // namespace

DiscretePolynom::DiscretePolynom()
{
    coefficients.reserve (3);
    values.reserve (kReservedValues);
}

void DiscretePolynom::clear() noexcept
{
    values.clear();
    coefficients.clear();
    valueCount = 0;
    zeroCount = 0;
}

void DiscretePolynom::addCoefficient (double coefficient)
{
    coefficients.push_back (coefficient);
}

void DiscretePolynom::reserve (int valueCapacity)
{
    if (valueCapacity > 0)
        values.reserve ((size_t)valueCapacity);
}

double DiscretePolynom::evaluate (double x) const noexcept
{
    // Horner's scheme, highest power first: coefficients 1, -3, 2 at x = 4 give 1, then 1, then 6.
    // Without coefficients the result is 0.
    double result = 0.0;
    for (const double c : coefficients)
        result = result * x + c;
    return result;
}

void DiscretePolynom::append (double value, bool isLast) noexcept
{
    if (!values.empty() && polynomSignsAreOpposite (values.back(), value))
    {
        // The last point only ever zeroes the one before it, so the curve still ends at its true value.
        double& previous = values.back();
        // Before the last point, 3, -1 is stored as 3, 0 and 1, -3 as 0, -3; a tie zeroes the
        // earlier value.
        if (isLast || std::abs (previous) <= std::abs (value))
            previous = 0.0;
        else
            value = 0.0;
        ++zeroCount;
    }
    else if (value == 0.0)
    {
        ++zeroCount;
    }
    values.push_back (value);
}

double DiscretePolynom::sample (int steps, double from, double to)
{
    values.clear();
    double x = from;
    if (from < to)
    {
        // From 0 to 1 in 4 steps the loop takes 0, 0.25, 0.5 and 0.75, and the append after it
        // takes 1.
        const double dx = (to - from) / (double)(steps < 1 ? 1 : steps);
        while (x < to)
        {
            append (evaluate (x), false);
            const double next = x + dx;
            if (next <= x) // a step too small to move x would never end
                break;
            x = next;
        }
    }
    append (evaluate (x), true);
    valueCount = (int)values.size();
    return values.back();
}

} // namespace brio
