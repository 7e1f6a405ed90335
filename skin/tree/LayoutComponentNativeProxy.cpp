/*
 * Keeps a floating component lined up with a layout node. attachToOwnerWindow does the setup once:
 * it listens to the node and up to two window components, goes on the desktop if the node's
 * behaviour needs it, and places itself. After that the listener callbacks drive updateBounds and,
 * for restacking, a deferred toFront. The attached flag gates placement, while followingOwner and
 * the two window slots tell the destructor which components to stop listening to.
 */
#include "skin/tree/LayoutComponentNativeProxy.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/DesktopRecords.h"
#include "skin/tree/LayoutComponentWindow.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace maquillage
{

LayoutComponent::NativeProxyComponent::NativeProxyComponent (LayoutComponent* node) : DropForwarder (node)
{
    auto* shown = owner->getComponent();
    const auto name =
        (shown != nullptr ? shown->getName() : owner->getComponentID()) + "-NativeProxyComponent";
    setName (name);
    setComponentID (name);
}

LayoutComponent::NativeProxyComponent::~NativeProxyComponent()
{
    // The pending update is dropped first, so handleAsyncUpdate cannot run on a destroyed proxy.
    cancelPendingUpdate();

    if (followingOwner && owner != nullptr)
        owner->removeComponentListener (this);

    for (auto* followed : {ownerWindowComponent, parentWidgetWindowComponent})
        if (followed != nullptr)
            followed->removeComponentListener (this);

    removeFromDesktop();
}

void LayoutComponent::NativeProxyComponent::follow (juce::Component*& slot, juce::Component* component)
{
    if (slot == component)
        return;

    if (slot != nullptr && slot != owner && slot != ownerWindowComponent &&
        slot != parentWidgetWindowComponent)
        slot->removeComponentListener (this);

    slot = component;

    // One component can fill both slots; JUCE holds a given listener once per component, so its
    // callbacks still arrive once.
    if (component != nullptr)
        component->addComponentListener (this);
}

void LayoutComponent::NativeProxyComponent::attachToOwnerWindow()
{
    // The flag is set below and not cleared again, so later calls, and calls re-entered during the
    // setup steps, return at once.
    if (attaching)
        return;

    attaching = true;
    setVisible (true);
    setBounds (100, 100, 100, 100);
    desktopFlags = Window::kStyleFlags;

    if (!followingOwner)
    {
        owner->addComponentListener (this);
        followingOwner = true;
    }

    auto* ownerWindow = owner->getPeer();

    if (ownerWindow != nullptr)
        follow (ownerWindowComponent, &ownerWindow->getComponent());

    if (auto* parentNode = dynamic_cast<LayoutComponent*> (owner->getParentComponent()))
        if (auto* parentWidget = parentNode->getComponent())
            if (auto* parentWindow = parentWidget->getPeer())
                follow (parentWidgetWindowComponent, &parentWindow->getComponent());

    auto* behaviour = owner->getBehaviour();

    if (behaviour != nullptr && behaviour->needsNativeProxy() && ownerWindow != nullptr)
    {
        // Taken before the window is made, so that it opens with the child's alpha.
        takeOverlaidAlpha();
        addToDesktop (desktopFlags, ownerWindow->getNativeHandle());
    }

    if (getPeer() != nullptr)
    {
        setFocusWindow (nullptr);
        setFocusWindow (owner->getPeer());
    }

    // updateBounds returns while this is false, so callbacks during the setup place nothing, and
    // the flag has to be set before the call below.
    attached = true;
    updateBounds();
    triggerAsyncUpdate();
}

void LayoutComponent::NativeProxyComponent::updateBounds()
{
    if (!attached || owner == nullptr)
        return;

    auto* ownerWindow = owner->getPeer();

    if (ownerWindow == nullptr)
        return;

    // The node's screen area is turned into window coordinates before the shift: with the window
    // at (200, 100) and the node at (250, 160), the area starts at (50, 60) and the proxy at (40,
    // 50).
    const auto inWindow = ownerWindow->getComponent().getLocalArea (nullptr, owner->getScreenBounds());
    setBounds (inWindow.getX() - 10, inWindow.getY() - 10, inWindow.getWidth(), inWindow.getHeight());
    toFront (false);
}

void LayoutComponent::NativeProxyComponent::takeOverlaidAlpha()
{
    if (auto* overlaid = dynamic_cast<LayoutComponent*> (owner->getLayoutChild (1)))
        if (auto* shown = overlaid->getComponent())
            setAlpha (shown->getAlpha());
}

void LayoutComponent::NativeProxyComponent::childrenChanged()
{
    if (owner != nullptr && owner->getPeer() != nullptr)
        takeOverlaidAlpha();
}

void LayoutComponent::NativeProxyComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    updateBounds();
}

void LayoutComponent::NativeProxyComponent::componentBroughtToFront (juce::Component&)
{
    // Raising waits for the message loop, so it happens after this callback has returned; several
    // requests made before then become one.
    triggerAsyncUpdate();
}

void LayoutComponent::NativeProxyComponent::handleAsyncUpdate()
{
    toFront (false);
}

void LayoutComponent::NativeProxyComponent::componentVisibilityChanged (juce::Component& component)
{
    setVisible (component.isVisible());
    updateBounds();
}

void LayoutComponent::NativeProxyComponent::componentBeingDeleted (juce::Component& component)
{
    // A followed component that goes is forgotten, never used again.
    if (&component == ownerWindowComponent)
        ownerWindowComponent = nullptr;

    if (&component == parentWidgetWindowComponent)
        parentWidgetWindowComponent = nullptr;

    // The tests are separate because one component may fill more than one role. Clearing these
    // flags keeps the destructor and updateBounds from using the deleted node.
    if (&component == owner)
    {
        followingOwner = false;
        attached = false;
    }
}

} // namespace maquillage
