#pragma once

#include "foundation/core/Notifier.h"
#include "foundation/vice/RefreshManagerCallback.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace vice
{

class Refreshable;

/** The user interface's frame clock: one process-wide object that ticks on the message thread (40 frames a
    second unless changed) and in each frame refreshes every registered Refreshable that asked for it, is
    continuous, or whose own interval has expired; everything that changes within one frame is drawn at the
    same moment. Its lists have no lock: only requestRefresh may come from other threads.

    A frame that ends with nothing left to refresh (no request, nothing continuous) and no frame listener
    rests the clock: the program then takes no frame wakes while nothing changes. The next request, a
    continuous refreshable, an expired interval or a new frame listener starts it again, so what was asked
    for is refreshed in the frame that follows, as without the rest. A request from another thread wakes it
    through a message-thread flag (an atomic store: no lock, no message). */
class RefreshManager : public core::Notifier<RefreshManager, RefreshManagerCallback>,
                       private juce::Timer,
                       private juce::MultiTimer,
                       public juce::ChangeBroadcaster,
                       public juce::DeletedAtShutdown
{
public:
    /** Stops every timer. Deleted at shut-down with the other shut-down objects; a later getInstance makes
        a new manager. Message thread only. */
    ~RefreshManager() override;

    /** The manager, created (and started) on first use; null for a call made from inside its own
        construction. Any thread, though the first call belongs on the message thread. */
    static RefreshManager* getInstance();

    /** The manager when one exists, never creating one. Any thread. */
    static RefreshManager* getInstanceWithoutCreating() noexcept;

    /** Registers a Refreshable; during a frame the registration waits until the frame has ended.
        Message thread only (called by the Refreshable's constructor). */
    void addRefreshable (Refreshable* refreshable);

    /** Unregisters a Refreshable and stops its interval; during a frame it is no longer refreshed and leaves
        when the frame has ended. Removing one that is not registered does nothing. Message thread only. */
    void removeRefreshable (Refreshable* refreshable);

    /** Refreshes the Refreshable at once when called on the message thread inside a frame, otherwise marks
        it for the next frame. A request made from inside its own refresh is absorbed by that refresh.
        Any thread, non-blocking. */
    void requestRefresh (Refreshable* refreshable);

    /** Starts, restarts (positive milliseconds) or stops (0 or less) the Refreshable's own interval; it is
        then refreshed in the first frame after each expiry. Message thread only. */
    void setRefreshInterval (Refreshable* refreshable, int milliseconds);

    /** Changes the frame rate and restarts the frame timer; a change message follows. The same rate again
        does nothing. Message thread only. */
    void setFrameRate (float framesPerSecond);

    /** The frames per second asked for. Message thread only. */
    float getFrameRate() const noexcept;

    /** The frame timer's period in milliseconds: 1000 over the frame rate, rounded to the nearest (ties to
        even). Message thread only. */
    int getFrameInterval() const noexcept;

    /** Frames processed per second since the first frame, the clock's rests counted as time; 0 before the
        first frame has ended. Message thread only. */
    float getMeasuredFrameRate() const noexcept;

    /** The number of frames processed since the first. Message thread only. */
    double getFrameCount() const noexcept;

    /** The elapsed milliseconds of the current or last frame, measured from the first. Message thread only.
     */
    double getFrameTime() const noexcept;

    /** getFrameTime of the manager (creating it when needed). Message thread only. */
    static double getCurrentFrameTime();

    /** True between the start of a frame and just before its end is announced. Any thread. */
    bool isInFrame() const noexcept;

    /** (Re)starts the frame timer. Message thread only. */
    void startClock();

    /** Stops the frame timer until startClock, whatever is requested meanwhile; interval timers keep running.
        Message thread only. */
    void stopClock();

    /** True while the frame clock rests because its last frame left nothing to do (not after stopClock).
        Any thread. */
    bool isResting() const noexcept;

    /** Stops every running interval timer. Message thread only. */
    void stopIntervalTimers();

    /** Stops every interval timer and the frame timer. Message thread only. */
    void stopAll();

    /** Starts an interval timer by the Refreshable's id. Message thread only. */
    void startIntervalTimer (int timerId, int milliseconds);

    /** Stops an interval timer by id when it runs. Message thread only. */
    void stopIntervalTimer (int timerId);

private:
    struct State;
    std::unique_ptr<State> state;

    RefreshManager();

    void timerCallback() override;
    // A frame listener is told of every frame: a resting clock starts again for it.
    void listenerAdded (RefreshManagerCallback*) override;
    void timerCallback (int timerId) override; // the interval timers
    void multiTimerCallback (int timerId);
    void refreshNow (Refreshable& refreshable, double elapsed);

    friend class Refreshable;
    /** Starts a resting clock again, so that a frame follows a refreshable marked dirty. Any thread,
        lock-free. */
    void wakeForFrame() noexcept;
    void restWhenIdle();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefreshManager)
};

} // namespace vice
