/*
 * Maps the beat position to a row and, when that row differs from the current one, requests stops
 * for the old row and starts for a random choice of the new row's pads. The row comes from the
 * virtual targetRow, so a subclass changes the order of rows without touching the step.
 */
#include "engine/graph/AutopilotModelLine.h"

#include <cmath>

namespace torvane_engine
{

AutopilotModelLine::AutopilotModelLine (const juce::String& modelName, AutopilotGrid& padGrid, int size)
    : AutopilotModel (modelName, padGrid, size)
{
    candidates.reserve (kMaxGridSize);
    picked.reserve (kMaxGridSize);
}

void AutopilotModelLine::step (double beats) noexcept
{
    stepLength = lineLength;
    if (!(stepLength > 0.0) || getRowCount() <= 0)
        return;

    // A row without media is skipped in the same step; when no row has any (media removed since the
    // rebuild), one pass over the rows finds nothing and the step ends.
    for (int skips = 0; skips <= getRowCount(); ++skips)
    {
        const int target = targetRow (offset + beats);
        if (target == currentRow)
            return;

        candidates.clear();
        for (int c = 0; c < getColumnCount(); ++c)
            if (grid.hasMedia (c, target))
                candidates.push_back (c);
        if (candidates.empty())
        {
            // The offset is kept until the next reset, so the rows after a skipped one all come a
            // step earlier.
            offset += stepLength;
            continue;
        }

        if (currentRow >= 0)
            for (int c = 0; c < getColumnCount(); ++c)
                pushAction (c, currentRow, false, quantizeType);

        picked.clear();
        // Each pick leaves the candidates, so no column is drawn twice; a pad count of 3 with two
        // candidates plays both.
        while (padCount >= 1 && (int)picked.size() < padCount && !candidates.empty())
        {
            const auto i = (size_t)random.nextInt ((int)candidates.size());
            picked.push_back (candidates[i]);
            candidates.erase (candidates.begin() + (std::ptrdiff_t)i);
        }
        for (const int c : picked)
            pushAction (c, target, true, quantizeType);

        currentRow = target;
        return;
    }
}

int AutopilotModelLine::targetRow (double position) noexcept
{
    double lead = 0.0;
    if (currentRow >= 0)
    {
        const double d = beatsOfType (std::max (quantizeType - 1, 0));
        // With a lead of 2 beats and a step of 16, position 14 already gives (2 + 14) / 16 = row
        // 1. A step no longer than the lead uses half of itself instead.
        lead = stepLength > d ? d : stepLength / 2.0;
    }
    return (int)std::trunc ((lead + position) / stepLength) % getRowCount();
}

int AutopilotModelLine::nextRow() noexcept
{
    return (currentRow + 1) % getRowCount();
}

} // namespace torvane_engine
