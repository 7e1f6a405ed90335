#pragma once

namespace torvane_engine
{

/** One request of an autopilot model: play or stop the pad at (column, row) on a quantize type's grid. */
struct AutopilotAction
{
    int column = 0;
    int row = 0;

    /** 1 play, 0 stop. */
    int play = 0;

    int quantizeType = 0;
};

} // namespace torvane_engine
