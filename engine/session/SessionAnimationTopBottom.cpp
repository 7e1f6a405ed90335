#include "engine/session/SessionAnimationTopBottom.h"

namespace torvane_engine
{

int SessionAnimationTopBottom::getStepInterval() const
{
    return intervalFor (session.getRowCount());
}

void SessionAnimationTopBottom::step()
{
    // Frames: unlit, rows 0 to R - 1, unlit.
    drawFrame (session.getRowCount(), [] (int i, int, int s) { return i == s; });
}

} // namespace torvane_engine
