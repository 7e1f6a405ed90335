#include "engine/session/SessionAnimationTopBottomTop.h"

namespace torvane_engine
{

int SessionAnimationTopBottomTop::getStepInterval() const
{
    return intervalFor (2 * session.getRowCount() - 1);
}

void SessionAnimationTopBottomTop::step()
{
    // Frames: unlit, rows 0 to R - 1, rows R - 2 back to 0, unlit; the bottom row is lit once.
    const auto rows = session.getRowCount();
    drawFrame (2 * rows - 1,
               [rows] (int i, int, int s) { return s < rows ? i == s : i == 2 * rows - 2 - s; });
}

} // namespace torvane_engine
