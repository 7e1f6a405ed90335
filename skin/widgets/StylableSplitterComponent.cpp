#include "skin/widgets/StylableSplitterComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/style/LayoutPosition.h"
#include "skin/tree/LayoutComponent.h"

#include <algorithm>

namespace maquillage
{

namespace
{
    /** A pixel size of the value. */
    LayoutPosition pixels (int value)
    {
        LayoutPosition size (juce::String (value) + "px");
        return size;
    }

    /** Lays the container's children out again, at once. */
    void layOut (LayoutComponent& container)
    {
        if (auto* manager = LayoutManager::getInstanceWithoutCreating())
            manager->updateLayoutOf (&container, false, false, false,
                                     static_cast<int> (juce::Time::getMillisecondCounter()));
    }

    /** Whether the height lies within the node's "min-height" and "max-height" (an unset limit limits
        nothing). */
    bool withinHeightLimits (const LayoutComponent& node, int height)
    {
        const auto& style = node.describedStyle;
        return (!style.minHeight.isSet() || height >= style.minHeight.getValue()) &&
               (!style.maxHeight.isSet() || height <= style.maxHeight.getValue());
    }

    /** A neighbour's height for the drag: its value, or its last computed height when it is relative and not
        "auto". */
    struct DraggedHeight
    {
        explicit DraggedHeight (const LayoutComponent& node)
            : fromComputed (node.describedStyle.height.isRelative() && !node.describedStyle.height.isAuto()),
              value (fromComputed ? node.displayedStyle.height.getValue()
                                  : node.describedStyle.height.getValue())
        {
        }

        /** Writes the value back: as pixels when it was read from the computed height. */
        void store (LayoutComponent& node) const
        {
            if (fromComputed)
                node.describedStyle.height = pixels (value);
            else
                node.describedStyle.height = value;
        }

        bool fromComputed;
        int value;
    };
} // namespace

StylableSplitterComponent::StylableSplitterComponent()
{
    setPaintingIsUnclipped (true);
}

void StylableSplitterComponent::mouseDown (const juce::MouseEvent& event)
{
    StylableImageButtonComponent::mouseDown (event);
    lastHorizontalDistance = 0;
    lastVerticalDistance = 0;
    dragging = true;
}

void StylableSplitterComponent::mouseUp (const juce::MouseEvent& event)
{
    StylableImageButtonComponent::mouseUp (event);

    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->updateLayout (static_cast<int> (juce::Time::getMillisecondCounter()), false);

    dragging = false;
}

void StylableSplitterComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (!dragging)
    {
        if (!(event.x > 0 && event.x < getWidth() && event.y > 0 && event.y < getHeight()))
            return;

        lastHorizontalDistance = 0;
        lastVerticalDistance = 0;
        dragging = true;
    }

    auto* self = dynamic_cast<LayoutComponent*> (getParentComponent());
    auto* container = self != nullptr ? dynamic_cast<LayoutComponent*> (self->getParentComponent()) : nullptr;
    if (container == nullptr)
        return;

    const auto index = container->getIndexOfChildComponent (self);
    auto* before = dynamic_cast<LayoutComponent*> (container->getChildComponent (index - 1));
    auto* after = dynamic_cast<LayoutComponent*> (container->getChildComponent (index + 1));
    if (before == nullptr || after == nullptr)
        return;

    if (getHeight() == container->getHeight())
        dragWidths (*container, *before, *after, event.getDistanceFromDragStartX());
    else if (getWidth() == container->getWidth())
        dragHeights (*container, *before, *after, event.getDistanceFromDragStartY());
}

void StylableSplitterComponent::dragWidths (LayoutComponent& container, LayoutComponent& before,
                                            LayoutComponent& after, int distance)
{
    const auto d = distance - lastHorizontalDistance;
    lastHorizontalDistance = distance;

    for (auto* node : {&before, &after})
        if (node->describedStyle.width.isRelative())
            node->describedStyle.width = pixels (node->displayedStyle.width.getValue());

    if (d == 0)
        return;

    // The side that shrinks goes first: when the solver does not take its new width, nothing changes.
    auto& shrinking = d > 0 ? after : before;
    auto& growing = d > 0 ? before : after;
    const auto step = std::abs (d);

    const auto old = shrinking.describedStyle.width.getValue();
    shrinking.describedStyle.width = std::max (old - step, 0);
    layOut (container);

    if (shrinking.displayedStyle.width.getValue() != shrinking.describedStyle.width.getValue())
    {
        shrinking.describedStyle.width = old;
        return;
    }

    growing.describedStyle.width = std::max (growing.describedStyle.width.getValue() + step, 0);
    layOut (container);
}

void StylableSplitterComponent::dragHeights (LayoutComponent& container, LayoutComponent& before,
                                             LayoutComponent& after, int distance)
{
    const auto d = distance - lastVerticalDistance;
    DraggedHeight a (before), b (after);

    if (d != 0)
    {
        // The side that shrinks goes first; the other grows only when the solver took the shrinking.
        const bool down = d > 0;
        auto& shrinkingNode = down ? after : before;
        auto& growingNode = down ? before : after;
        auto& shrinking = down ? b : a;
        auto& growing = down ? a : b;
        const auto step = std::abs (d);
        const auto readValue = shrinking.value;
        const auto shrinkingIsAuto = shrinkingNode.describedStyle.height.isAuto();

        // A side outside its limits refuses the whole move, and the distance waits until it fits; an
        // "auto" side is never written and leaves the other side free to change.
        const bool fits = !shrinkingIsAuto && withinHeightLimits (shrinkingNode, shrinking.value - step);

        if (fits)
        {
            shrinking.value = std::max (shrinking.value - step, 0);
            shrinking.store (shrinkingNode);
            lastVerticalDistance = distance;
        }

        layOut (container);

        const auto computed = shrinkingNode.displayedStyle.height.getValue();
        const bool refused = down ? computed < shrinking.value : computed > shrinking.value;

        if (refused && !shrinkingIsAuto)
            shrinking.value = readValue;
        else if ((fits || shrinkingIsAuto) && growingNode.describedStyle.height.isAbsolute() &&
                 withinHeightLimits (growingNode, growing.value + step))
        {
            growing.value = std::max (growing.value + step, 0);
            lastVerticalDistance = distance;
        }
    }

    a.store (before);
    b.store (after);
    layOut (container);
}

} // namespace maquillage
