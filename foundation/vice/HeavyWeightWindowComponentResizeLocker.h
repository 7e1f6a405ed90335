#pragma once

#include "foundation/vice/HeavyWeightListener.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace vice
{

/** The lock a render thread shares with a heavy-weight component: the render thread holds it for each
    frame, the message thread while it creates or moves the native view, and a flag tells the render
    thread to adapt its surface. The render core derives from it. */
class HeavyWeightWindowComponentResizeLocker : public HeavyWeightListener
{
public:
    /** Nothing here. Message thread only. */
    void heavyWeightBoundsChanged (void*, int, int, int, int) override {}

    /** Nothing here. Message thread only. */
    void heavyWeightVisibilityChanged (void*, bool) override {}

    /** Whether the render side is ready for the native view to change. Message thread, without the lock. */
    virtual bool isReadyForResize() = 0;

    /** Waits for the frame being rendered, then holds the lock. Any thread. */
    void lockForResize() { resizeMutex.enter(); }

    /** Publishes whether the render thread must adapt, then lets go of the lock. Thread holding the lock. */
    void unlockAfterResize (bool resized)
    {
        resizePending.store (resized, std::memory_order_release);
        resizeMutex.exit();
    }

    /** The render thread has adapted. Render thread, holding the lock. */
    void clearResized() noexcept { resizePending.store (false, std::memory_order_release); }

    /** Asks the render thread to adapt (e.g. when the view becomes visible). Any thread, non-blocking. */
    void setResizePending() noexcept { resizePending.store (true, std::memory_order_release); }

    /** Whether the native view changed since the render thread last adapted. Any thread, non-blocking. */
    bool isResizePending() const noexcept { return resizePending.load (std::memory_order_acquire); }

    /** The lock itself, for the render thread's per-frame hold. Any thread. */
    juce::CriticalSection& getResizeMutex() noexcept { return resizeMutex; }

private:
    juce::CriticalSection resizeMutex;
    std::atomic<bool> resizePending{false};
};

/** Holds a locker's lock (none when null) for a change the render thread must adapt to, and lets go of it
    however the change ends: a throwing call (Ogre reports failures so) must not leave the lock held, or
    no view could move again. Thread taking the lock. */
class ScopedResizeHold
{
public:
    explicit ScopedResizeHold (HeavyWeightWindowComponentResizeLocker* lockerToHold) : locker (lockerToHold)
    {
        if (locker != nullptr)
            locker->lockForResize();
    }

    ~ScopedResizeHold()
    {
        if (locker != nullptr)
            locker->unlockAfterResize (true);
    }

    ScopedResizeHold (const ScopedResizeHold&) = delete;
    ScopedResizeHold& operator= (const ScopedResizeHold&) = delete;

private:
    HeavyWeightWindowComponentResizeLocker* const locker;
};

} // namespace vice
