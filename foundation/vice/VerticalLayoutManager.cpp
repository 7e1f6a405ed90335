/*
 * Passes the area to layoutAlongAxis, with false selecting the vertical axis.
 */
#include "foundation/vice/VerticalLayoutManager.h"

namespace vice
{

void VerticalLayoutManager::layoutComponents (juce::Rectangle<int> area)
{
    layoutAlongAxis (area, false);
}

} // namespace vice
