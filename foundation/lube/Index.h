#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>

namespace lube
{

/** A 64-bit signed position; -1 is the invalid index, which a default index holds. A plain value: no
    allocation, no lock. */
class Index
{
public:
    /** The invalid index's number, fixed at static initialisation. */
    static constexpr int64_t invalidValue = -1;

    /** The invalid index. Any thread. */
    Index() noexcept = default;

    /** The index with the given number. Any thread. */
    explicit Index (int64_t number) noexcept : value (number) {}

    /** The stored number. Any thread. */
    int64_t getValue() const noexcept { return value; }

    /** True unless the number is -1. Any thread. */
    bool isValid() const noexcept { return value != invalidValue; }

    /** True when the number is -1. Any thread. */
    bool isInvalid() const noexcept { return value == invalidValue; }

    /** Adds 1 and returns this index. Any thread. */
    Index& operator++() noexcept
    {
        ++value;
        return *this;
    }

    /** Subtracts 1 and returns this index. Any thread. */
    Index& operator--() noexcept
    {
        --value;
        return *this;
    }

    /** Signed comparison of the numbers. Any thread. */
    bool operator== (const Index& other) const noexcept { return value == other.value; }
    /** Signed comparison of the numbers. Any thread. */
    bool operator!= (const Index& other) const noexcept { return value != other.value; }
    /** Signed comparison of the numbers. Any thread. */
    bool operator<(const Index& other) const noexcept { return value < other.value; }
    /** Signed comparison of the numbers. Any thread. */
    bool operator<= (const Index& other) const noexcept { return value <= other.value; }

    /** The sum of the two numbers. Any thread. */
    Index operator+ (const Index& other) const noexcept { return Index (value + other.value); }

    /** The difference of the two numbers. Any thread. */
    Index operator- (const Index& other) const noexcept { return Index (value - other.value); }

    /** The number minus the sign-extended 32-bit amount. Any thread. */
    Index operator- (int32_t amount) const noexcept { return Index (value - static_cast<int64_t> (amount)); }

    /** Adds the other's number in place. Any thread. */
    Index& operator+= (const Index& other) noexcept
    {
        value += other.value;
        return *this;
    }

    /** Subtracts the other's number in place. Any thread. */
    Index& operator-= (const Index& other) noexcept
    {
        value -= other.value;
        return *this;
    }

    /** In place: low when the number is below low, else the smaller of the number and end - 1. The lower
        bound is tested last, so with end <= low the result may lie below low. Any thread. */
    Index& clamp (const Index& low, const Index& end) noexcept
    {
        *this = clamped (low, end);
        return *this;
    }

    /** The result of clamp, leaving this index unchanged. Any thread. */
    Index clamped (const Index& low, const Index& end) const noexcept
    {
        return value < low.value ? low : Index (std::min (value, end.value - 1));
    }

private:
    int64_t value = invalidValue;

    JUCE_LEAK_DETECTOR (Index)
};

} // namespace lube
