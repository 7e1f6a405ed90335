/*
 * Clears flags while reporting whether they were all set before, and counts bits on an unsigned
 * copy.
 */
#include "foundation/vice/BitFlags.h"

#include <bit>

namespace vice
{

bool BitFlags::clearBits (int32_t mask) noexcept
{
    const bool allWereSet = testAll (mask);
    value &= ~mask;
    return allWereSet;
}

int32_t BitFlags::countBits() const noexcept
{
    return static_cast<int32_t> (std::popcount (static_cast<uint32_t> (value)));
}

} // namespace vice
