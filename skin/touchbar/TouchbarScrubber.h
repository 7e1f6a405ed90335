#pragma once

#include "skin/touchbar/TouchbarNodeFollower.h"

#include "skin/touchbar/HeadlessTouchBar.h"

namespace maquillage
{

/** A bar's strip of ten numbered entries standing for a button's options: selecting one only writes it to
    the log. Message thread. */
class TouchbarScrubber : public headless::View
{
public:
    /** The width of the strip, in points. */
    static constexpr double kStripWidth = 400.0;

    TouchbarScrubber();

    /** Stores the node, and nothing else. */
    void setLayoutComponent (LayoutComponent* node) { layoutComponent.set (node); }
    LayoutComponent* getLayoutComponent() const noexcept { return layoutComponent.get(); }

    /** Ten entries. */
    int numberOfItems() const noexcept { return 10; }

    /** The text of the entry: its index in decimal, up to 9; empty beyond. */
    juce::String textForItemAtIndex (int index) const;

    /** Every entry is 10 by 30 points. */
    juce::Point<double> sizeForItemAtIndex (int) const noexcept { return {10.0, 30.0}; }

    /** A touch selecting the entry: "selectedIndex = " and the index go to the log. */
    void didSelectItemAtIndex (int index);

    int selectedIndex = 0;
    bool freeMode = true;

private:
    TouchbarNodeSlot layoutComponent;
};

} // namespace maquillage
