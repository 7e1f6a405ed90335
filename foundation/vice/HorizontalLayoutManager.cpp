/*
 * Leaves the placing to layoutAlongAxis, with true choosing the horizontal axis.
 */
#include "foundation/vice/HorizontalLayoutManager.h"

namespace vice
{

void HorizontalLayoutManager::layoutComponents (juce::Rectangle<int> area)
{
    layoutAlongAxis (area, true);
}

} // namespace vice
