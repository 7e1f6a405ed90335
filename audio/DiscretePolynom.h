#pragma once

#include <vector>

namespace brio
{

/** A polynomial sampled at evenly spaced points. Where the samples change sign, the one nearer to 0 is
    made exactly 0, so that a sampled curve always passes through 0 when it crosses it. Used by one thread
    at a time. */
class DiscretePolynom
{
public:
    /** The values reserved at construction; sampling more allocates. */
    static constexpr int kReservedValues = 64;

    /** An empty polynomial. Any thread: allocates. */
    DiscretePolynom();
    virtual ~DiscretePolynom() = default;

    /** Empties the values, the coefficients and the zero count. The owner's thread. */
    virtual void clear() noexcept;

    /** Appends a coefficient: (c0, c1, ..., ck) mean c0 x^k + ... + ck. The owner's thread; allocates
        beyond three coefficients. */
    void addCoefficient (double coefficient);

    /** The polynomial at x. The owner's thread. */
    double evaluate (double x) const noexcept;

    /** Samples the polynomial at from, from + (to - from) / steps, ... while below to, and once more at
        the first point not below it; returns the last value. Steps below 1 count as 1. The owner's
        thread; allocates only beyond the reserved values. */
    double sample (int steps, double from, double to);

    /** Makes room for that many values, so that sampling up to that many never allocates. The owner's
        thread: allocates. */
    void reserve (int valueCapacity);

    /** The sampled values. The owner's thread. */
    const std::vector<double>& getValues() const noexcept { return values; }

    /** How many values the last sampling gave. The owner's thread. */
    int getValueCount() const noexcept { return valueCount; }

    /** How many sampled values were exactly 0 or followed a change of sign. The owner's thread. */
    int getZeroCount() const noexcept { return zeroCount; }

private:
    void append (double value, bool isLast) noexcept;

    int valueCount = 0;
    std::vector<double> coefficients;
    std::vector<double> values;
    int zeroCount = 0;
};

} // namespace brio
