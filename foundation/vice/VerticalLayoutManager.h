#pragma once

#include "foundation/vice/LayoutManager.h"

namespace vice
{

/** Places its items from top to bottom, the flexible items sharing the free height. Message thread only. */
class VerticalLayoutManager : public LayoutManager
{
public:
    /** Places every item inside the area. Message thread only. */
    void layoutComponents (juce::Rectangle<int> area) override;
};

} // namespace vice
