/*
 * Finds the component under the pointer and either marks it or passes its node on. Moves and
 * clicks both go through findUnder(), which searches the target's tree from the front backwards.
 * The target is held by a pointer that turns null on deletion, so both handlers then do nothing.
 */
#include "skin/tools/DebugOverlayComponent.h"

#include "skin/tools/LayoutDebugWindow.h"
#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

DebugOverlayComponent::DebugOverlayComponent (LayoutDebugWindow* window) : debugWindow (window) {}

DebugOverlayComponent::~DebugOverlayComponent() = default;

void DebugOverlayComponent::setTarget (juce::Component* newTarget)
{
    target = newTarget;
}

juce::Component* DebugOverlayComponent::findDeepestComponentAt (juce::Component& component,
                                                                juce::Point<int> point)
{
    // Only visibility and bounds count: the widgets' own hit tests would hide what the developer points at.
    if (!component.isVisible() ||
        !juce::Rectangle<int> (component.getWidth(), component.getHeight()).contains (point))
        return nullptr;

    // The last child is the frontmost, so counting down lets the one drawn on top win where
    // siblings overlap.
    for (int i = component.getNumChildComponents(); --i >= 0;)
    {
        auto* child = component.getChildComponent (i);
        auto local = point;

        // A child's transform applies after its position, so it is undone first. With a child at
        // 10, 10 scaled by 2, the point 40, 40 becomes 20, 20 and then 10, 10 inside the child.
        if (child->isTransformed())
            local = local.transformedBy (child->getTransform().inverted());

        if (auto* found = findDeepestComponentAt (*child, local - child->getPosition()))
            return found;
    }

    return &component;
}

juce::Component* DebugOverlayComponent::findUnder (juce::Point<int> overlayPoint) const
{
    auto* searched = target.getComponent();

    if (searched == nullptr)
        return nullptr;

    // The search works in the target's coordinates, so the point is converted from the overlay's.
    return findDeepestComponentAt (*searched, searched->getLocalPoint (this, overlayPoint));
}

void DebugOverlayComponent::mouseMove (const juce::MouseEvent& event)
{
    if (target == nullptr)
        return;

    auto* found = findUnder (event.getPosition());
    // The found area is converted back for paint(); an empty rectangle clears the old highlight.
    highlight = found != nullptr ? getLocalArea (found, found->getLocalBounds()) : juce::Rectangle<int>();
    repaint();
}

// Acts only when the direct parent of the found component is a LayoutComponent; it does not look
// further up.
void DebugOverlayComponent::mouseDown (const juce::MouseEvent& event)
{
    if (target == nullptr)
        return;

    // A widget's parent is the node that wraps it; the bare body has no node above it.
    if (auto* found = findUnder (event.getPosition()))
        if (auto* node = dynamic_cast<LayoutComponent*> (found->getParentComponent()))
            if (debugWindow != nullptr)
                debugWindow->inspectComponent (node);
}

void DebugOverlayComponent::paint (juce::Graphics& g)
{
    g.setColour (highlightColour);
    g.fillRect (highlight);
}

} // namespace maquillage
