#pragma once

#include "engine/graph/AutopilotModelLine.h"

namespace torvane_engine
{

/** The line model moving down the rows and back up ("Bounce Lines"): rows 0, 1, …, n − 1, n − 2, …, 1, 0,
    1, …; with one row it stays there. */
class AutopilotModelLineBounce : public AutopilotModelLine
{
public:
    /** Message thread (allocates). */
    explicit AutopilotModelLineBounce (AutopilotGrid& grid, int gridSize = kMaxGridSize);

protected:
    int targetRow (double position) noexcept override;
    int nextRow() noexcept override;

private:
    bool goingUp = true;
};

} // namespace torvane_engine
