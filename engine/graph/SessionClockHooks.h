#pragma once

namespace torvane_engine
{

/** What the session does when its clock changes: it pushes a new tempo to the network peers and refreshes
    the clock controller's position. The session installs its own; until then every hook does nothing. */
class SessionClockHooks
{
public:
    virtual ~SessionClockHooks() = default;

    /** The clock's tempo was set. The thread that set it (audio or message thread): no locks, no allocation.
     */
    virtual void pushTempoToLink() {}

    /** The clock's phase within a 4-beat unit moved. Message thread. */
    virtual void refreshClockPosition() {}
};

} // namespace torvane_engine
