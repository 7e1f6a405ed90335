/*
 * Holds shared drawings in slots whose number is fixed at construction, a negative count giving
 * none; callers must keep indices in range, which debug builds assert.
 */
#include "skin/layout/IconBook.h"

namespace maquillage
{

IconBook::IconBook (int count) : icons ((size_t)juce::jmax (0, count)) {}

IconBook::~IconBook() = default;

void IconBook::setIcon (int index, RefCountedDrawable* drawable)
{
    jassert (juce::isPositiveAndBelow (index, getNumIcons()));
    icons[(size_t)index] = drawable;
}

RefCountedDrawable* IconBook::getIcon (int index) const
{
    jassert (juce::isPositiveAndBelow (index, getNumIcons()));
    return icons[(size_t)index].get();
}

} // namespace maquillage
