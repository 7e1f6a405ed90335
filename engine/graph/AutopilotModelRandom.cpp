/*
 * Draws pads from a shuffled-bag list of candidates and keeps the playing ones in a list ordered
 * by age, from which the oldest are stopped.
 */
#include "engine/graph/AutopilotModelRandom.h"

#include <algorithm>
#include <cmath>

namespace torvane_engine
{

AutopilotModelRandom::AutopilotModelRandom (AutopilotGrid& padGrid, int size)
    : AutopilotModel ("Random", padGrid, size)
{
    playing.reserve ((size_t)(kMaxGridSize * kMaxGridSize) + 1);
    candidates.reserve ((size_t)(kMaxGridSize * kMaxGridSize));
}

void AutopilotModelRandom::reset() noexcept
{
    lastStep = -1;
    quantizeType = 3;
}

void AutopilotModelRandom::step (double beats) noexcept
{
    if (lineLength > 0.0)
        stepBeats = (int)std::trunc (lineLength);
    if (stepBeats <= 0)
        stepBeats = 4;

    // With steps of 8 and a one-beat lead, beat 7.2 gives n = 8 and a pick; beat 7.5 gives 8 again
    // and is turned away by lastStep. The first step after a reset acts at once, whatever n is.
    const int n = (int)std::trunc (beats + beatsOfType (quantizeType));
    if ((n % stepBeats != 0 && lastStep != -1) || n == lastStep)
        return;
    lastStep = n;

    // The list is refilled only when used up, so a pad is not drawn again until the others had
    // their turn.
    if (candidates.empty())
        for (int c = 0; c < getColumnCount(); ++c)
            for (int r = 0; r < getRowCount(); ++r)
                if (grid.hasMedia (c, r) &&
                    std::find (playing.begin(), playing.end(), Position{c, r}) == playing.end())
                    candidates.push_back ({c, r});
    if (candidates.empty())
        return;

    const auto i = (size_t)random.nextInt ((int)candidates.size());
    const Position pick = candidates[i];
    candidates.erase (candidates.begin() + (std::ptrdiff_t)i);

    const auto sameColumn = std::find_if (playing.begin(), playing.end(),
                                          [&] (const Position& p) { return p.first == pick.first; });
    // The replaced pad leaves the list without a stop request, which keeps at most one entry per
    // column.
    if (sameColumn != playing.end())
        playing.erase (sameColumn);
    playing.push_back (pick);

    // The loop matters after the pad count was lowered: with four playing and a count of 2, a
    // fifth pad brings three stops.
    while ((int)playing.size() > padCount)
    {
        const Position oldest = playing.front();
        playing.erase (playing.begin());
        pushAction (oldest.first, oldest.second, false, quantizeType);
    }
    pushAction (pick.first, pick.second, true, quantizeType);
}

} // namespace torvane_engine
