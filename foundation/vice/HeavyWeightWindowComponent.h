#pragma once

#include "foundation/vice/HeavyWeightListener.h"
#include "foundation/vice/HeavyWeightWindowComponentResizeLocker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vice
{

/** A component that carries a native child window of its own, kept exactly over it (place, size and
    visibility), so that a renderer on another thread can draw into a real window while the component takes
    part in the layout. Changes to the native window are made under the render thread's resize lock when a
    locker is set, and listeners hear every move, resize and visibility change. Pointer input over the
    child reaches the window's peer and JUCE. Message thread only, unless stated otherwise. */
class HeavyWeightWindowComponent : public juce::Component, public juce::Timer
{
public:
    /** Keeps its component (or the top-level component of its window) in view. */
    class HeavyWeightWindowComponentWatcher : public juce::ComponentMovementWatcher
    {
    public:
        /** Watches the component on behalf of the heavy-weight component. Message thread only. */
        HeavyWeightWindowComponentWatcher (juce::Component& watched, HeavyWeightWindowComponent& owner);

        /** Updates the native bounds. Message thread only. */
        void componentMovedOrResized (bool wasMoved, bool wasResized) override;

        /** The native window goes into the new window at the next paint. Message thread only. */
        void componentPeerChanged() override;

        /** Shows or hides the native window and tells the listeners. Message thread only. */
        void componentVisibilityChanged() override;

        using juce::ComponentMovementWatcher::componentVisibilityChanged;

    private:
        HeavyWeightWindowComponent& owner;
    };

    /** Opaque, black until a native window exists; needsAttach asks for attaching at the first paint.
        Message thread only. */
    explicit HeavyWeightWindowComponent (bool needsAttach = false);

    /** Removes the watchers and destroys the native window (under the resize lock when a locker is set).
        Message thread only. */
    ~HeavyWeightWindowComponent() override;

    /** Creates the native window again (under the resize lock, publishing the change), attaches it when the
        component is in a window, then calls `nativeViewCreated`; true when attached. Message thread only. */
    bool createNativeView();

    /** Puts the native window into the window peer's window (once per window); false without a peer or
        native window. Message thread only. */
    bool attachNativeView();

    /** The native window's id as a pointer (like `ComponentPeer::getNativeHandle`), or null. Message thread.
     */
    void* getNativeView() const noexcept;

    /** Computes the frame from the component's area in its top-level component (physical pixels) and
        gives it to the native window; false for an empty component or one without a peer (the frame is
        kept). Message thread only. */
    bool applyNativeFrame();

    /** The frame last computed (physical pixels, in the peer's window). Message thread only. */
    juce::Rectangle<int> getNativeFrame() const noexcept { return nativeFrame; }

    /** Moves the native window under the lock; without a locker, or while the render side is not ready,
        starts a 200 ms retry timer and answers false. Message thread only. */
    bool updateNativeBounds();

    /** As `updateNativeBounds`, and after a success tells the listeners of the bounds and stops the timer.
        Message thread only. */
    virtual void updateNativeBoundsAndNotify();

    /** Shows or hides the native window and gives it the stored frame again. Message thread only. */
    void setNativeViewVisible (bool shouldBeVisible);

    /** Whether the native window should show. Message thread only. */
    bool isNativeViewVisible() const noexcept { return nativeVisible; }

    /** Asks for attaching at the next paint. Message thread only. */
    void requestAttach();

    /** Whether the next paint attaches the native window. Message thread only. */
    bool needsAttaching() const noexcept { return needsAttach; }

    /** Whether file drops are wanted; they reach JUCE's drop handling of the top-level window. Message
        thread only. */
    void setAcceptsFileDrags (bool shouldAccept) noexcept { acceptsFileDrags = shouldAccept; }
    bool getAcceptsFileDrags() const noexcept { return acceptsFileDrags; }

    /** The render thread's locker (not owned), or null. Message thread only. */
    void setResizeLocker (HeavyWeightWindowComponentResizeLocker* locker) noexcept { resizeLocker = locker; }

    /** Adds a listener (not owned); null and duplicates are ignored. Message thread only. */
    void addHeavyWeightListener (HeavyWeightListener* listener);

    /** Removes a listener. Message thread only. */
    void removeHeavyWeightListener (HeavyWeightListener* listener);

    /** Whether a watcher of the top-level component exists. Message thread only. */
    bool hasTopLevelWatcher() const noexcept { return peerWatcher != nullptr; }

    /** Black without a native window; attaches it when asked; else nothing. Message thread only. */
    void paint (juce::Graphics& g) override;

    /** Tell the listeners of the bounds in the peer's coordinates. Message thread only. */
    void moved() override;
    void resized() override;

    /** The retry of a bounds update. Message thread only. */
    void timerCallback() override;

protected:
    /** A native window was created. Nothing here. Message thread only. */
    virtual void nativeViewCreated (void* nativeView);

private:
    friend class HeavyWeightWindowComponentWatcher;

    /** Replaces the watcher of the top-level component (when in a window), then, under the resize lock,
        destroys any native window and creates a new one with the stored frame and attaches it; true when
        attached. */
    bool recreateNativeView();

    /** The frame from the component's area in its top-level component; false without one. */
    bool computeNativeFrame();

    void notifyBounds();
    void notifyVisibility (bool visible);
    template <typename Call> void callListeners (Call&& call);
    void destroyNativeWindow();
    void forgetDeadNativeWindow();
    void visibilityChangedFromWatcher();

    uint64_t nativeWindow = 0;
    juce::Rectangle<int> nativeFrame{0, 0, 1, 1};
    bool nativeVisible = false;
    uint64_t attachedParent = 0;
    bool hadNativeWindow = false;
    std::unique_ptr<HeavyWeightWindowComponentWatcher> componentWatcher;
    std::unique_ptr<HeavyWeightWindowComponentWatcher> peerWatcher;
    bool needsAttach;
    bool acceptsFileDrags = false;
    HeavyWeightWindowComponentResizeLocker* resizeLocker = nullptr;
    std::vector<HeavyWeightListener*> listeners;
};

} // namespace vice
