#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace vice
{

/** An object that the refresh manager refreshes in its frames: on request, in every frame (continuous) or
    at an interval of its own. It registers with the manager when constructed and leaves it when destroyed,
    so it is constructed and destroyed on the message thread. */
class Refreshable
{
public:
    /** Registers with the refresh manager, creating the manager when needed. Message thread only. */
    explicit Refreshable (const juce::String& name);

    /** Leaves the refresh manager. Message thread only. */
    virtual ~Refreshable();

    Refreshable (const Refreshable&) = delete;
    Refreshable& operator= (const Refreshable&) = delete;

    /** Called by the manager with the frame's elapsed milliseconds; repaints the object when it is also a
        visible component. Message thread only. */
    virtual void refresh (double elapsedMilliseconds);

    /** Refreshes at once when the manager is inside a frame and the caller is on the message thread,
        otherwise in the next frame. Any thread, non-blocking. */
    void requestRefresh();

    /** Refreshes in every frame while on (turning it on also asks for the next frame). Message thread only.
     */
    void setContinuous (bool shouldBeContinuous);

    /** True while the object is refreshed in every frame. Any thread. */
    bool isContinuous() const noexcept { return continuous.load(); }

    /** Refreshes in the first frame after each expiry of an interval of its own; 0 or less stops it.
        Message thread only. */
    void setRefreshInterval (int milliseconds);

    /** The label given at construction. Any thread. */
    const juce::String& getName() const noexcept { return name; }

private:
    friend class RefreshManager;

    // Stored from any thread by a request, read and stored again by the frame on the message thread.
    std::atomic<bool> dirty{false};
    std::atomic<bool> continuous{false};
    double lastRefreshTime = 0.0;
    juce::String name;

    JUCE_LEAK_DETECTOR (Refreshable)
};

} // namespace vice
