/*
 * Folds a steadily rising step count into a row that runs to the last row and back, with a lead
 * taken from the row that comes next.
 */
#include "engine/graph/AutopilotModelLineBounce.h"

#include <cmath>

namespace torvane_engine
{

AutopilotModelLineBounce::AutopilotModelLineBounce (AutopilotGrid& padGrid, int size)
    : AutopilotModelLine ("Bounce Lines", padGrid, size)
{
}

int AutopilotModelLineBounce::targetRow (double position) noexcept
{
    const int rows = getRowCount();
    const int period = 2 * rows - 2;
    if (period <= 0)
        return 0;
    const double lead = currentRow < 0 ? 0.0 : getRowMinLength (nextRow()) / 2.0;
    const int k = (int)std::trunc ((lead + position) / stepLength) % period;
    // With 4 rows the period is 6, and k = 0 to 5 gives rows 0, 1, 2, 3, 2, 1.
    return k < rows ? k : period - k;
}

// Turns the direction round at either end as a side effect; asking again from the same row gives
// the same answer.
int AutopilotModelLineBounce::nextRow() noexcept
{
    if (goingUp)
    {
        if (currentRow + 1 < getRowCount())
            return currentRow + 1;
        goingUp = false;
        return std::max (currentRow - 1, 0);
    }
    if (currentRow > 0)
        return currentRow - 1;
    goingUp = true;
    return std::min (currentRow + 1, getRowCount());
}

} // namespace torvane_engine
