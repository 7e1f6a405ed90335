#pragma once

#include <juce_core/juce_core.h>

#include <compare>
#include <cstdint>

namespace lube
{

/** A 64-bit unsigned identifier; 0 is the null identifier. New identifiers are taken from a counter by
    incrementing it. A plain value: no allocation, no lock. */
class Id
{
public:
    /** The null identifier's number, fixed at static initialisation. */
    static constexpr uint64_t nullValue = 0;

    /** The identifier with the given number; null by default. Any thread. */
    explicit Id (uint64_t number = nullValue) noexcept : value (number) {}

    /** The stored number. Any thread. */
    uint64_t getValue() const noexcept { return value; }

    /** True unless this is the null identifier. Any thread. */
    bool isValid() const noexcept { return value != nullValue; }

    /** True for the null identifier. Any thread. */
    bool isNull() const noexcept { return value == nullValue; }

    /** Adds 1 (all bits set wraps to null) and returns this identifier. Any thread. */
    Id& operator++() noexcept
    {
        ++value;
        return *this;
    }

    /** Adds the other's number, wrapping at 64 bits. Any thread. */
    Id& operator+= (const Id& other) noexcept
    {
        value += other.value;
        return *this;
    }

    /** Subtracts the other's number, wrapping at 64 bits. Any thread. */
    Id& operator-= (const Id& other) noexcept
    {
        value -= other.value;
        return *this;
    }

    /** Identifiers compare by number, so records can be kept in ordered maps. Any thread. */
    std::strong_ordering operator<=> (const Id& other) const noexcept { return value <=> other.value; }

    /** True for the same number. Any thread. */
    bool operator== (const Id& other) const noexcept { return value == other.value; }

private:
    uint64_t value;

    JUCE_LEAK_DETECTOR (Id)
};

} // namespace lube
