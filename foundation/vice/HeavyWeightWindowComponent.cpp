/*
 * Keeps a native child window lying over a JUCE component while a render thread draws into it.
 * Watchers on the component and on its top-level component turn moves, peer changes and visibility
 * changes into updates of that window. An id of 0 in nativeWindow means there is none, 0 in
 * attachedParent means it sits in no peer's window yet, and nativeFrame outlives the window so
 * that a new one starts at the last place. A peer change only raises needsAttach and repaints;
 * paint then attaches the window or queues its recreation.
 */
#include "foundation/vice/HeavyWeightWindowComponent.h"

#include "foundation/vice/NativeChildWindow.h"

#include <algorithm>

namespace vice
{

HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::HeavyWeightWindowComponentWatcher (
    juce::Component& watched, HeavyWeightWindowComponent& ownerToServe)
    : juce::ComponentMovementWatcher (&watched), owner (ownerToServe)
{
}

void HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::componentMovedOrResized (bool, bool)
{
    owner.updateNativeBounds();
}

void HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::componentPeerChanged()
{
    owner.requestAttach();
}

void HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::componentVisibilityChanged()
{
    owner.visibilityChangedFromWatcher();
}

HeavyWeightWindowComponent::HeavyWeightWindowComponent (bool attachAtFirstPaint)
    : needsAttach (attachAtFirstPaint)
{
    setOpaque (true);
    componentWatcher = std::make_unique<HeavyWeightWindowComponentWatcher> (*this, *this);
}

HeavyWeightWindowComponent::~HeavyWeightWindowComponent()
{
    // The timer and the watchers go first: their callbacks lead into updateNativeBounds and the
    // listeners, which must not run while the window is being taken down.
    stopTimer();
    componentWatcher.reset();
    peerWatcher.reset();
    destroyNativeWindow();
}

void HeavyWeightWindowComponent::destroyNativeWindow()
{
    if (nativeWindow == 0)
        return;

    // The render thread may be drawing into the window: it goes only between two frames.
    if (resizeLocker != nullptr)
        resizeLocker->lockForResize();
    NativeChildWindow::destroy (nativeWindow);
    nativeWindow = 0;
    attachedParent = 0;
    if (resizeLocker != nullptr)
        resizeLocker->unlockAfterResize (true);
}

void HeavyWeightWindowComponent::forgetDeadNativeWindow()
{
    // X destroys a child with the window that held it; its id must never be used again, and what was
    // made for it is freed.
    if (nativeWindow != 0 && !NativeChildWindow::exists (nativeWindow))
    {
        NativeChildWindow::destroy (nativeWindow);
        nativeWindow = 0;
        // With the parent back at 0 and hadNativeWindow still set, paint can tell a lost window
        // from one that was never created.
        attachedParent = 0;
    }
}

bool HeavyWeightWindowComponent::createNativeView()
{
    const auto attached = recreateNativeView();

    // Runs after recreateNativeView has given up its hold on the lock, and also when creation
    // failed; the view passed is then null.
    nativeViewCreated (getNativeView());
    return attached;
}

bool HeavyWeightWindowComponent::recreateNativeView()
{
    // The former top-level component is let go even when there is no peer now, so no watcher stays
    // on a window this component has left.
    peerWatcher.reset();
    if (getPeer() != nullptr)
        peerWatcher = std::make_unique<HeavyWeightWindowComponentWatcher> (*getTopLevelComponent(), *this);

    // The old window goes and the new one comes under the render thread's lock, between two frames.
    if (resizeLocker != nullptr)
        resizeLocker->lockForResize();

    if (nativeWindow != 0)
    {
        NativeChildWindow::destroy (nativeWindow);
        nativeWindow = 0;
        attachedParent = 0;
    }

    nativeWindow = NativeChildWindow::create (nativeFrame);
    // A failed creation leaves this false, which keeps paint from queueing one attempt after
    // another.
    hadNativeWindow = nativeWindow != 0;
    // Takes no lock itself, so it belongs inside this hold: the render thread then finds the new
    // window already in its parent.
    const auto attached = attachNativeView();

    if (resizeLocker != nullptr)
        resizeLocker->unlockAfterResize (true);

    return attached;
}

bool HeavyWeightWindowComponent::attachNativeView()
{
    auto* peer = getPeer();
    if (peer == nullptr || nativeWindow == 0)
        return false;

    const auto parent = static_cast<uint64_t> (reinterpret_cast<uintptr_t> (peer->getNativeHandle()));
    // Both tests are needed: attachedParent is only what was remembered, while getParent asks
    // about the window itself. If they disagree, the window is put into the parent again.
    if (parent == attachedParent && NativeChildWindow::getParent (nativeWindow) == parent)
        return true;

    // The result is not needed: an empty component keeps its stored frame, at first 0, 0, 1, 1,
    // and the window is attached with that.
    applyNativeFrame();
    if (!NativeChildWindow::reparent (nativeWindow, parent, nativeFrame))
        return false;

    attachedParent = parent;
    // Taken afresh from the component, replacing whatever setNativeViewVisible stored before.
    nativeVisible = isShowing();
    NativeChildWindow::setFrame (nativeWindow, nativeFrame);
    NativeChildWindow::setMapped (nativeWindow, nativeVisible);
    return true;
}

void* HeavyWeightWindowComponent::getNativeView() const noexcept
{
    return reinterpret_cast<void*> (static_cast<uintptr_t> (nativeWindow));
}

bool HeavyWeightWindowComponent::computeNativeFrame()
{
    auto* top = getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    if (getWidth() <= 0 || getHeight() <= 0 || peer == nullptr)
        return false;

    // Turns logical units into physical pixels. With a global factor of 1 and a platform factor of
    // 1.5, an area at 10, 20 sized 300 x 200 becomes 15, 30 sized 450 x 300.
    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor() * peer->getPlatformScaleFactor();
    const auto area = top->getLocalArea (this, getLocalBounds()).toDouble() * scale;
    nativeFrame = area.toNearestInt();
    return true;
}

bool HeavyWeightWindowComponent::applyNativeFrame()
{
    if (!computeNativeFrame())
        return false;

    if (nativeWindow != 0)
        NativeChildWindow::setFrame (nativeWindow, nativeFrame);
    return true;
}

bool HeavyWeightWindowComponent::updateNativeBounds()
{
    if (resizeLocker == nullptr || !resizeLocker->isReadyForResize())
    {
        // The timer keeps running even if a watcher's later call succeeds, as only
        // updateNativeBoundsAndNotify stops it; the next successful tick therefore still tells the
        // listeners.
        startTimer (200);
        return false;
    }

    // The server is asked about the window before the lock is taken: while the render thread waits on
    // the lock only the move itself goes out, without a round trip.
    forgetDeadNativeWindow();
    const auto applied = computeNativeFrame();
    resizeLocker->lockForResize();

    if (applied && nativeWindow != 0)
        NativeChildWindow::setFrameWithoutWaiting (nativeWindow, nativeFrame);

    resizeLocker->unlockAfterResize (applied);
    // True means the update went through the lock, not that the window moved: an empty component
    // also gives true, which ends the retries.
    return true;
}

void HeavyWeightWindowComponent::updateNativeBoundsAndNotify()
{
    if (!updateNativeBounds())
        return;

    moved();
    stopTimer();
}

void HeavyWeightWindowComponent::timerCallback()
{
    updateNativeBoundsAndNotify();
}

void HeavyWeightWindowComponent::setNativeViewVisible (bool shouldBeVisible)
{
    // Stored before the window check, so isNativeViewVisible answers even while there is no
    // window.
    nativeVisible = shouldBeVisible;
    forgetDeadNativeWindow();
    if (nativeWindow == 0)
        return;

    // An unattached window waits unmapped under the root window.
    NativeChildWindow::setMapped (nativeWindow, nativeVisible && attachedParent != 0);
    NativeChildWindow::setFrame (nativeWindow, nativeFrame);
}

void HeavyWeightWindowComponent::visibilityChangedFromWatcher()
{
    // isShowing counts the parents too, so hiding a parent also hides the native window.
    setNativeViewVisible (isShowing());
    notifyVisibility (nativeVisible);
    updateNativeBounds();
}

void HeavyWeightWindowComponent::requestAttach()
{
    needsAttach = true;
    repaint();
}

void HeavyWeightWindowComponent::addHeavyWeightListener (HeavyWeightListener* listener)
{
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void HeavyWeightWindowComponent::removeHeavyWeightListener (HeavyWeightListener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

template <typename Call> void HeavyWeightWindowComponent::callListeners (Call&& call)
{
    // Last added first; a callback that removes listeners moves the walk to the new end.
    for (auto i = static_cast<int> (listeners.size()) - 1; i >= 0; --i)
    {
        if (listeners.empty())
            break;
        // With three listeners, if the one at index 2 removes itself and its neighbour, i drops to
        // 1, is clamped to 0, and the remaining listener is still called.
        i = std::min (i, static_cast<int> (listeners.size()) - 1);
        call (*listeners[static_cast<size_t> (i)]);
    }
}

void HeavyWeightWindowComponent::notifyBounds()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;

    // Logical coordinates relative to the peer's component, unlike nativeFrame, which is in
    // physical pixels.
    const auto bounds = peer->getComponent().getLocalArea (nullptr, getScreenBounds());
    const auto view = getNativeView();
    callListeners (
        [&] (HeavyWeightListener& l) {
            l.heavyWeightBoundsChanged (view, bounds.getX(), bounds.getY(), bounds.getWidth(),
                                        bounds.getHeight());
        });
}

void HeavyWeightWindowComponent::notifyVisibility (bool visible)
{
    const auto view = getNativeView();
    callListeners ([&] (HeavyWeightListener& l) { l.heavyWeightVisibilityChanged (view, visible); });
}

void HeavyWeightWindowComponent::moved()
{
    notifyBounds();
}

void HeavyWeightWindowComponent::resized()
{
    notifyBounds();
}

void HeavyWeightWindowComponent::paint (juce::Graphics& g)
{
    forgetDeadNativeWindow();
    if (nativeWindow == 0)
    {
        g.fillAll (juce::Colours::black);
        // A window that went with its old parent comes back through the full creation.
        if (needsAttach && attachedParent == 0 && getPeer() != nullptr && hadNativeWindow)
        {
            // Cleared before the call is queued, so further paints do not queue a second creation.
            needsAttach = false;
            // The component may be deleted before the message runs; the pointer is then null and
            // nothing happens.
            juce::Component::SafePointer<juce::Component> self (this);
            juce::MessageManager::callAsync (
                [self]
                {
                    if (auto* component = dynamic_cast<HeavyWeightWindowComponent*> (self.getComponent()))
                        component->createNativeView();
                });
        }
        return;
    }

    if (needsAttach)
    {
        attachNativeView();
        // One attempt for each request, whether or not attaching succeeded.
        needsAttach = false;
    }
}

void HeavyWeightWindowComponent::nativeViewCreated (void*) {}

} // namespace vice
