/*
 * Turns a sample's length into a tempo and beat count by assuming it holds a power-of-two number
 * of beats. The first guess is then halved or doubled if that brings it nearer the hint, while
 * long samples keep the hint and only get their beats counted. The tempo parameter is both input
 * and output, so the hint is saved before anything is written.
 */
#include "engine/import/TempoEstimate.h"

#include <cmath>
#include <limits>

namespace torvane_engine
{

namespace
{
    bool inSnapRange (double tempo) noexcept
    {
        return tempo >= 50.0 && tempo <= 300.0;
    }

    /** Beats of a long sample: its minutes times the hint, the pack's tempo or 120. */
    int longSampleBeats (double lengthSeconds, double hint, double packTempo)
    {
        const auto reference = hint > 0.0 ? hint : (packTempo > 0.0 ? packTempo : 120.0);
        return static_cast<int> (lengthSeconds / 60.0 * reference);
    }
} // namespace

bool TempoEstimate::estimate (double& tempo, int& beats, double lengthSeconds, double packTempo)
{
    const auto hint = tempo;
    const auto beatSeconds = 120.0 / kMaximumGuess;
    auto n = 1;
    auto guess = 0.0;

    if (lengthSeconds >= 60.0 / kMaximumGuess && lengthSeconds < 64.0 * beatSeconds)
    {
        // Doubling n until the length fits puts the guess above 85 and at most 170. For 2 s, n
        // runs 1, 2, 4 and the guess is 120; the range test above keeps n at 64 or below.
        while (!(lengthSeconds < n * beatSeconds))
            n *= 2;

        guess = 60.0 * n / lengthSeconds;
    }

    if (lengthSeconds > kLongSampleSeconds)
    {
        guess = hint;
        n = longSampleBeats (lengthSeconds, hint, packTempo);
    }
    else if (hint != 0.0)
    {
        auto distance = inSnapRange (guess) ? std::abs (hint - guess) : -1.0;
        auto half = !inSnapRange (guess);

        if (inSnapRange (guess / 2.0))
        {
            // Strict comparisons keep the first guess on a tie. With a guess of 120 and 4 beats, a
            // hint of 60 gives 60 and 2 beats, a hint of 200 gives 240 and 8, and a hint of 90
            // stays at 120.
            half = half || distance > std::abs (hint - guess / 2.0);
            if (half)
                distance = std::abs (hint - guess / 2.0);
        }
        else
        {
            half = false;
        }

        auto factor = 1.0;
        if (inSnapRange (guess * 2.0) && (distance < 0.0 || distance > std::abs (hint - guess * 2.0)))
            factor = 2.0;
        else if (half)
            factor = 0.5;

        if (factor != 1.0)
        {
            guess *= factor;
            n = static_cast<int> (std::nearbyint (n * factor));
            if (n == 0)
                n = longSampleBeats (lengthSeconds, hint, packTempo);
        }
    }

    auto changed = false;

    if (std::abs (guess - tempo) > std::numeric_limits<double>::epsilon())
    {
        tempo = guess;
        changed = true;
    }

    if (n != beats)
    {
        beats = n;
        changed = true;
    }

    return changed;
}

} // namespace torvane_engine
