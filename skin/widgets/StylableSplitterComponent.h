#pragma once

#include "skin/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

class LayoutComponent;

/** The skin's "splitter": an image button between two sibling nodes whose drags move the border between
    them. A bar as tall as its container changes the neighbours' widths, one as wide as its container their
    heights; the container is laid out again at each step and the whole body at the release. Message
    thread. */
class StylableSplitterComponent : public StylableImageButtonComponent
{
public:
    StylableSplitterComponent();

    juce::String getTypeName() const override { return "splitter"; }

    /** The button's press, and the drag starts afresh. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Moves the border by the drag (the button's own drag handling does not run). */
    void mouseDrag (const juce::MouseEvent& event) override;

    /** The button's release, then the whole body is laid out without animation. */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void dragWidths (LayoutComponent& container, LayoutComponent& before, LayoutComponent& after,
                     int distance);
    void dragHeights (LayoutComponent& container, LayoutComponent& before, LayoutComponent& after,
                      int distance);

    int lastHorizontalDistance = 0;
    int lastVerticalDistance = 0;
    bool dragging = false;
};

} // namespace maquillage
