/*
 * Stacks a skin body and the debug overlay in one component. setBody() swaps the body and points
 * the overlay's search at it, and setDebugMode() only shows or hides the overlay. The proxy owns
 * the overlay but not the body, which it tracks with a pointer that turns null when the body is
 * deleted.
 */
#include "skin/tools/DebugBodyProxyComponent.h"

#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

DebugBodyProxyComponent::DebugBodyProxyComponent (LayoutDebugWindow* window)
    : overlay (std::make_unique<DebugOverlayComponent> (window))
{
    addChildComponent (*overlay);
    // Keeps the overlay above any body added later.
    overlay->setAlwaysOnTop (true);
}

DebugBodyProxyComponent::~DebugBodyProxyComponent()
{
    if (auto* shown = body.getComponent())
        removeChildComponent (shown);

    overlay.reset();
}

void DebugBodyProxyComponent::setBody (LayoutComponent* newBody)
{
    // Setting the same body again does not detach it first.
    if (auto* old = body.getComponent(); old != nullptr && old != newBody)
        removeChildComponent (old);

    body = newBody;

    // The body keeps its bounds until the proxy is sized.
    if (newBody != nullptr)
        addAndMakeVisible (newBody);

    overlay->setTarget (newBody);
    // False raises the overlay without taking the keyboard focus.
    overlay->toFront (false);
}

LayoutComponent* DebugBodyProxyComponent::getBody() const
{
    return dynamic_cast<LayoutComponent*> (body.getComponent());
}

void DebugBodyProxyComponent::setDebugMode (bool on)
{
    overlay->setVisible (on);
    repaint();
}

void DebugBodyProxyComponent::resized()
{
    if (auto* shown = body.getComponent())
        shown->setBounds (getLocalBounds());

    overlay->setBounds (getLocalBounds());
}

} // namespace maquillage
