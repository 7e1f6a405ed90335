#pragma once

#include "foundation/vice/LayoutManager.h"

namespace vice
{

/** Places its items from left to right at their fixed widths, the whole row (borders, items and gaps)
    centred in the area's width; a flexible item gets width 0. Message thread only. */
class HorizontallyCentredLayoutManager : public LayoutManager
{
public:
    /** Places every item inside the area. Message thread only. */
    void layoutComponents (juce::Rectangle<int> area) override;
};

} // namespace vice
