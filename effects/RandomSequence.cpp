/*
 * Steps a 64-bit linear congruential state and scrambles the state from before each step into 32
 * output bits.
 */
#include "effects/RandomSequence.h"

namespace brx
{
namespace
{

    constexpr uint64_t kMultiplier = 6364136223846793005ull;
    constexpr uint64_t kIncrement = 1442695040888963407ull;

} // namespace

RandomSequence::RandomSequence (uint32_t seed) noexcept
{
    next();
    state += seed;
    next();
}

uint32_t RandomSequence::next() noexcept
{
    const uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t> (((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t> (old >> 59u);
    // The mask handles a rotation of 0, where a shift by 32 would be undefined.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

} // namespace brx
