#include "engine/session/SessionAnimationTopleftBottomright.h"

namespace torvane_engine
{

int SessionAnimationTopleftBottomright::getStepInterval() const
{
    return intervalFor (session.getRowCount() * session.getColumnCount());
}

void SessionAnimationTopleftBottomright::step()
{
    // Diagonal s - 2 lights at step s: the top-left pad at s = 2, the bottom-right one at s = R + C. The
    // run lasts R x C steps whatever that leaves lit or unlit.
    drawFrame (session.getRowCount() * session.getColumnCount(),
               [] (int i, int j, int s) { return i + j + 2 == s; });
}

} // namespace torvane_engine
