#pragma once

namespace control
{
class ControlCenter;
} // namespace control

namespace samples
{
class Collection;
} // namespace samples

namespace google_analytics
{
class TrackerBase;
} // namespace google_analytics

namespace torvane_engine
{

/** The program's services that engine objects reach: the control centre they register with and post their
    states to, the sample library, and the usage tracker. The session is given one at construction and
    hands it to what it builds, through its device mapper and the pads' PadSession; tests give their own or
    the program's.

    Each answer may change while the program starts and shuts down, so callers ask at the point of use
    rather than keep the pointer. */
class EngineServices
{
public:
    virtual ~EngineServices() = default;

    /** The control centre, or null while there is none. Any thread, non-blocking. */
    virtual control::ControlCenter* getControlCenter() const noexcept = 0;

    /** The sample library, or null while there is none. Any thread (the program's makes it on first use,
        under its creation lock). */
    virtual samples::Collection* getLibrary() const = 0;

    /** The usage tracker, or null while there is none. Any thread, non-blocking. */
    virtual google_analytics::TrackerBase* getTracker() const noexcept = 0;

    /** The program's own services: the process-wide control centre, sample library and usage tracker, each
        looked up when asked. Any thread. */
    static EngineServices& program();
};

} // namespace torvane_engine
