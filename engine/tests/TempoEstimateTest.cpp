/*
 * Checks how a clip's tempo and beat count are guessed from its length, an optional hint and the
 * tempo of its pack, and which tempos count as valid. Both tests walk a table of inputs and
 * expected results.
 */
#include "engine/import/TempoEstimate.h"

#include <gtest/gtest.h>

#include <vector>

namespace tempo_estimate_test
{

using torvane_engine::TempoEstimate;

TEST (TempoEstimate, GuessesFromTheLengthAndSnapsTowardsTheHint)
{
    struct Case
    {
        const char* name;
        // The hint is the value tempo holds before the call, and the second tempo is what it must
        // hold afterwards, 0 meaning none was set.
        double length, hint, packTempo, tempo;
        int beats;
        bool changed;
    };
    // Beats and tempo agree through the length: 4 beats in 2.5 s are 240 / 2.5 = 96 BPM, and 8
    // beats are 192, which is nearer to a hint of 180.
    const std::vector<Case> cases{
        {"two-second loop", 2.0, 0.0, 0.0, 120.0, 4, true},
        {"one-shot", 0.5, 0.0, 0.0, 120.0, 1, true},
        {"below the shortest beat", 0.3, 0.0, 0.0, 0.0, 1, true},
        {"2.5 s without hint", 2.5, 0.0, 0.0, 96.0, 4, true},
        {"2.5 s with 180: doubled", 2.5, 180.0, 0.0, 192.0, 8, true},
        {"2.5 s with 50: half would be 48", 2.5, 50.0, 0.0, 96.0, 4, true},
        {"2.5 s with 96: nothing changes", 2.5, 96.0, 0.0, 96.0, 4, false},
        {"4 s with 70: halved", 4.0, 70.0, 0.0, 60.0, 4, true},
        {"a minute, pack at 120", 60.0, 0.0, 120.0, 0.0, 120, true},
        {"a minute, no pack", 60.0, 0.0, 0.0, 0.0, 120, true},
        {"a minute, pack at 90", 60.0, 0.0, 90.0, 0.0, 90, true},
        {"a minute with a hint", 60.0, 100.0, 90.0, 100.0, 100, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto tempo = c.hint;
        // estimate() updates tempo and beats in place and returns whether either changed. One row
        // therefore starts with its final 4 beats to get false.
        auto beats = c.name == std::string ("2.5 s with 96: nothing changes") ? 4 : 0;
        EXPECT_EQ (c.changed, TempoEstimate::estimate (tempo, beats, c.length, c.packTempo));
        EXPECT_NEAR (c.tempo, tempo, 1.0e-9);
        EXPECT_EQ (c.beats, beats);
    }
}

TEST (TempoEstimate, ValidTempoLiesStrictlyBetween50And300)
{
    // Both limits are excluded, and a rejected tempo becomes 0.
    const std::vector<std::pair<double, double>> cases{{50.0, 0.0},    {50.5, 50.5}, {120.0, 120.0},
                                                       {299.0, 299.0}, {300.0, 0.0}, {-1.0, 0.0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ (out, TempoEstimate::validTempo (in)) << in;
}

} // namespace tempo_estimate_test
