/*
 * Applies edits to a pad's envelope and brings the result back within its rules. The attack,
 * decay, level and release setters share setValue, while setStart and setEnd also handle snapping
 * and rescale the segments when the region's length changes step. These edits end in normalise,
 * which orders the boundaries and then enforces the minimum region length.
 */
#include "engine/pads/AdsrSettings.h"

#include <algorithm>
#include <cmath>

namespace torvane_engine
{

namespace
{
    constexpr float kFloatEpsilon = 1.1920929e-07f;
    constexpr int kMaxHalvings = 32; // ends the snapping loops for a zero length or a beat step of 0
    constexpr int kMaxNormalisePasses = 64;

    /** The largest of 1, 1/2, 1/4, ... whose three quarters fit in the length. */
    float snappedLength (float length) noexcept
    {
        // A length of 0.8 gives 1, since 0.75 fits; 0.7 gives 0.5; 0.3 gives 0.25, since 0.375
        // does not fit but 0.1875 does.
        float v = 1.0f;
        for (int i = 0; i < kMaxHalvings && 0.75f * v > length; ++i)
            v *= 0.5f;
        return v;
    }
} // namespace

AdsrSettings::AdsrSettings (const AdsrParameters& parameters) : AdsrParameters (parameters) {}

void AdsrSettings::setBeatStep (float step) noexcept
{
    // A value that is not a number would pass through the clamp and then make the beat step
    // comparisons false.
    if (!std::isnan (step))
        beatStep = std::clamp (step, 0.0f, 1.0f);
}

bool AdsrSettings::normalise (bool repair) noexcept
{
    float s = start;
    const float e = end;
    // The stored lengths become boundaries here, since the order can only be compared on one
    // common axis. Attack 0.5 and decay 0.75 over the region 0 to 1 put the decay end at 1.25; the
    // first pass cuts it to 1, so decay is written back as 0.5.
    float a = s + attack;
    float d = a + decay;
    float r = e - release;

    bool consistent = true;
    for (int pass = 0; pass < kMaxNormalisePasses; ++pass)
    {
        const float a1 = std::min (std::max (s, a), e);
        const float d1 = std::min (std::max (s, d), std::min (e, r));
        const float r1 = std::max (a1, std::min (r, e));
        const float a2 = std::min (a1, d1);
        const float s1 = std::min (s, e);
        const bool ok = !(s > e) && !(a1 > d1) && !(a1 > std::min (e, r)) &&
                        !(std::max (s, d) > std::min (e, r)) && !(r > e) && !(s > a) &&
                        !(std::max (s, a) > e);
        if (ok)
            break;
        consistent = false;
        s = s1;
        a = a2;
        d = d1;
        r = r1;
    }

    if (!consistent && repair)
    {
        start = s;
        attack = a - s;
        decay = d - a;
        release = e - r;
        relative = true;
    }

    // This minimum applies whether or not a repair was asked for. With a beat step of 0.25, a
    // region from 0.9 to 1 would end at 1.15, so it becomes 0.75 to 1.
    if (beatStep - kFloatEpsilon > end - start)
    {
        end = start + beatStep;
        if (end > 1.0f)
        {
            end = 1.0f;
            start = 1.0f - beatStep;
        }
        return false;
    }
    return consistent;
}

bool AdsrSettings::setValue (float& field, float x) noexcept
{
    if (isFraction (x))
        field = x;
    return normalise (true);
}

bool AdsrSettings::setAttack (float x) noexcept
{
    return setValue (attack, x);
}

bool AdsrSettings::setDecay (float x) noexcept
{
    return setValue (decay, x);
}

bool AdsrSettings::setLevel (float x) noexcept
{
    return setValue (level, x);
}

bool AdsrSettings::setRelease (float x) noexcept
{
    return setValue (release, x);
}

void AdsrSettings::scaleSegments (float factor) noexcept
{
    attack *= factor;
    decay *= factor;
    release *= factor;
}

bool AdsrSettings::setStart (float x) noexcept
{
    if (!isFraction (x))
        return normalise (true);

    bool accepted = true;
    if (x > end)
    {
        x = end - beatStep;
        accepted = false;
    }
    if (!snapToBeat)
    {
        start = x;
        return normalise (true) && accepted;
    }
    if (x == start)
        return normalise (true) && accepted;

    // Moving the region 0.5 to 1 to a start of 0.75 keeps m at 0.5 but halves b to 0.25 so that it
    // fits. The region becomes 0.75 to 1 and the segments shrink by half.
    const float m = std::max (snappedLength (end - start), beatStep);
    float b = m;
    for (int i = 0; i < kMaxHalvings && x + b > 1.0f; ++i)
        b *= 0.5f;
    const float w = std::max (b, beatStep);

    AdsrSettings moved = *this;
    moved.start = x;
    moved.end = x + w;
    if (x + w > 1.0f)
    {
        moved.end = 1.0f;
        moved.start = 1.0f - w;
    }
    if (std::abs (m - w) > kFloatEpsilon)
        moved.scaleSegments (w / m);

    // The move is built on a copy so that it can be compared here; a real move answers false,
    // because the end and segments may have moved with the start.
    if (moved.start != start || moved.end != end || moved.attack != attack || moved.decay != decay ||
        moved.release != release)
    {
        *this = moved;
        accepted = false;
    }
    return normalise (true) && accepted;
}

bool AdsrSettings::setEnd (float x) noexcept
{
    if (!isFraction (x))
        return normalise (true);

    bool accepted = true;
    if (x < start)
    {
        x = start + beatStep;
        accepted = false;
    }
    if (!snapToBeat)
    {
        end = x;
        return normalise (true) && accepted;
    }

    const float length = end - start;
    if (!(length > 0.0f))
        return normalise (true) && accepted;
    const float m = std::max (snappedLength (length), beatStep);

    const float requested = x - start;
    float b = 1.0f;
    // The full length fits only from a start of 0. From 0.25, a requested end of 0.7 asks for
    // 0.45, and 0.5 is taken because 0.375 is covered and 0.75 stays within the media.
    if (!(start == 0.0f && requested >= 0.75f))
    {
        b = 0.5f;
        for (int i = 0; i < kMaxHalvings && !(start + b <= 1.0f && 0.75f * b <= requested); ++i)
            b *= 0.5f;
    }
    const float w = std::max (b, beatStep);

    if (std::abs (m - w) > kFloatEpsilon)
    {
        end = start + w;
        if (end > 1.0f)
        {
            end = 1.0f;
            start = 1.0f - w;
        }
        scaleSegments (w / m);
        accepted = false;
    }
    return normalise (true) && accepted;
}

} // namespace torvane_engine
