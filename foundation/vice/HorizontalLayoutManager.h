#pragma once

#include "foundation/vice/LayoutManager.h"

namespace vice
{

/** Places its items from left to right, the flexible items sharing the free width. Message thread only. */
class HorizontalLayoutManager : public LayoutManager
{
public:
    /** Places every item inside the area. Message thread only. */
    void layoutComponents (juce::Rectangle<int> area) override;
};

} // namespace vice
