#pragma once

namespace torvane_engine
{

/** The tempo and beat count a sample's length suggests, snapped towards a hint: used by the media
    analysis of imports and by pads for their current tempo. Pure functions, any thread. */
struct TempoEstimate
{
    /** The highest tempo the first guess gives; guesses lie above half of it. */
    static constexpr double kMaximumGuess = 170.0;

    /** Samples longer than this many seconds keep their hint as tempo. */
    static constexpr double kLongSampleSeconds = 45.1764705882353;

    /** Estimates from `lengthSeconds`, with `tempo` in as the hint (0 for none) and `packTempo` as the
        fallback of long samples (0 for none); writes `tempo` and `beats`, true when either changed. */
    static bool estimate (double& tempo, int& beats, double lengthSeconds, double packTempo);

    /** The tempo when it lies strictly between 50 and 300, else 0. */
    static double validTempo (double tempo) noexcept { return tempo > 50.0 && tempo < 300.0 ? tempo : 0.0; }
};

} // namespace torvane_engine
