#pragma once

namespace clocks
{

/** The beat grid as the engine's clock answers it. The quantised actions ask it where the grid points of
    a quantisation type lie; the engine's clock implements it. */
class BeatClock
{
public:
    virtual ~BeatClock() = default;

    /** True while the clock runs. Audio thread. */
    virtual bool isRunning() const = 0;

    /** Milliseconds from now to the previous grid point of the type (0 or negative), the grid point moved
        earlier by the anticipation; 0 while the clock is stopped or its tempo is 0. Audio thread. */
    virtual double previousGridPointMs (int quantizeType, double anticipationMs) const = 0;

    /** Milliseconds from now to the next grid point of the type (0 or positive, 0 exactly on a grid point),
        the grid point moved earlier by the anticipation; 0 while the clock is stopped or its tempo is 0.
        Audio thread. */
    virtual double nextGridPointMs (int quantizeType, double anticipationMs) const = 0;

    /** True while the clock runs backwards; the engine's clock never does. Audio thread. */
    virtual bool isRunningBackwards() const { return false; }
};

} // namespace clocks
