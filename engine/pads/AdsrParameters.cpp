/*
 * Converts a pad envelope between fractions of the media's length and absolute segment boundaries,
 * and checks either form. toTimes adds the segment lengths up into boundaries, and fromTimes takes
 * the differences again, after an optional repair that puts the boundaries in order.
 */
#include "engine/pads/AdsrParameters.h"

#include <algorithm>

namespace torvane_engine
{

namespace
{
    constexpr int kMaxRepairPasses =
        64; // each pass only moves values towards each other; this ends NaN input

    /** One repair pass over an absolute record; true when it changed something. */
    bool repairPass (AdsrParameters& a) noexcept
    {
        const AdsrParameters before = a;
        // The end is the fixed bound and the others are pulled towards it or each other. With
        // start 0.2, attack 0.7, decay 0.5, release 0.8 and end 1, the last attack step lowers
        // attack to 0.5, and a second pass finds nothing to change.
        a.attack = std::max (a.attack, a.start);
        a.decay = std::max (a.decay, a.start);
        a.attack = std::min (a.attack, a.end);
        a.release = std::min (a.release, a.end);
        a.decay = std::min (a.decay, a.release);
        a.release = std::max (a.release, a.attack);
        a.attack = std::min (a.attack, a.decay);
        a.start = std::min (a.start, a.end);
        return a.start != before.start || a.end != before.end || a.attack != before.attack ||
               a.decay != before.decay || a.release != before.release;
    }
} // namespace

AdsrParameters::AdsrParameters (float startValue, float endValue, float attackValue, float decayValue,
                                float levelValue, float releaseValue)
    : start (startValue), end (endValue), attack (attackValue), decay (decayValue), level (levelValue),
      release (releaseValue)
{
}

void AdsrParameters::setDefaults()
{
    // The assignment below overwrites the whole record, so the flag has to be saved first.
    const bool snap = snapToBeat;
    *this = AdsrParameters();
    snapToBeat = snap;
}

bool AdsrParameters::isValid() const noexcept
{
    if (relative)
        return isFraction (start) && isFraction (attack) && isFraction (decay) && isFraction (level) &&
               isFraction (release) && isFraction (end);
    return start <= attack && attack <= decay && decay <= release && release <= end;
}

AdsrParameters AdsrParameters::toTimes (float length) const noexcept
{
    return toTimes (length, 1.0f);
}

AdsrParameters AdsrParameters::toTimes (float length, float gain) const noexcept
{
    AdsrParameters a;
    a.relative = false;
    a.snapToBeat = true;
    a.start = start * length;
    a.end = end * length;
    // Length 8 with start 0.25, end 0.75, attack 0.125, decay 0.25 and release 0.125 gives start
    // 2, attack end 3, decay end 5, release start 5 and end 6.
    a.attack = attack * length + start * length;
    a.decay = decay * length + a.attack;
    a.release = end * length - length * release;
    a.level = gain * level;
    return a;
}

void AdsrParameters::fromTimes (AdsrParameters& absolute, bool repair, float length, float gain) noexcept
{
    if (!(length != 0.0f) || !(gain != 0.0f))
        return;

    // The repair writes to the caller's record, so the caller sees the corrected boundaries too.
    if (repair)
        for (int pass = 0; pass < kMaxRepairPasses && repairPass (absolute); ++pass)
        {
        }

    start = absolute.start / length;
    end = absolute.end / length;
    attack = (absolute.attack - absolute.start) / length;
    decay = (absolute.decay - absolute.attack) / length;
    level = absolute.level / gain;
    release = (absolute.end - absolute.release) / length;
    relative = true;
}

} // namespace torvane_engine
