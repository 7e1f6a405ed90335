#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace vice
{

/** A 32-bit word of flags. A plain value: one thread at a time, no locking. */
class BitFlags
{
public:
    /** No flag set. Any thread. */
    BitFlags() noexcept = default;

    /** The given bits. Any thread. */
    BitFlags (int32_t bits) noexcept : value (bits) {}

    BitFlags (const BitFlags&) noexcept = default;
    BitFlags& operator= (const BitFlags&) noexcept = default;

    /** Replaces the whole word. Owner's thread. */
    BitFlags& operator= (int32_t bits) noexcept
    {
        value = bits;
        return *this;
    }

    /** Whole-word comparisons. Owner's thread. */
    bool operator== (const BitFlags& other) const noexcept { return value == other.value; }
    bool operator!= (const BitFlags& other) const noexcept { return value != other.value; }
    bool operator== (int32_t bits) const noexcept { return value == bits; }
    bool operator!= (int32_t bits) const noexcept { return value != bits; }

    /** Sets the bits of the mask. Owner's thread. */
    void setBits (int32_t mask) noexcept { value |= mask; }

    /** Clears the bits of the mask; true when every one of them was set before. Owner's thread. */
    bool clearBits (int32_t mask) noexcept;

    /** True when any bit of the mask is set. Owner's thread. */
    bool testAny (int32_t mask) const noexcept { return (value & mask) != 0; }

    /** True when every bit of the mask is set (so for an empty mask). Owner's thread. */
    bool testAll (int32_t mask) const noexcept { return (value & mask) == mask; }

    /** The whole word. Owner's thread. */
    int32_t getValue() const noexcept { return value; }

    /** The number of set bits. Owner's thread. */
    int32_t countBits() const noexcept;

private:
    int32_t value = 0;

    JUCE_LEAK_DETECTOR (BitFlags)
};

} // namespace vice
