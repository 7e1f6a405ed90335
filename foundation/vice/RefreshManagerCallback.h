#pragma once

namespace vice
{

class RefreshManager;

/** Hears of the start and the end of every frame of the refresh manager. */
class RefreshManagerCallback
{
public:
    /** Destroys the listener; it leaves the manager first. Message thread only. */
    virtual ~RefreshManagerCallback() = default;

    /** A frame starts; the time is measured from the manager's first frame. Message thread only. */
    virtual void frameStart (RefreshManager* manager, const double& elapsedMilliseconds) = 0;

    /** A frame has ended; the time is measured from the manager's first frame. Message thread only. */
    virtual void frameStop (RefreshManager* manager, const double& elapsedMilliseconds) = 0;
};

} // namespace vice
