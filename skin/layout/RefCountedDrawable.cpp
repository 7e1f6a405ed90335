/*
 * Moves a drawing into a reference-counted holder, which destroys it along with itself.
 */
#include "skin/layout/RefCountedDrawable.h"

namespace maquillage
{

RefCountedDrawable::RefCountedDrawable (std::unique_ptr<juce::Drawable> ownedDrawable)
    : drawable (std::move (ownedDrawable))
{
}

RefCountedDrawable::~RefCountedDrawable() = default;

} // namespace maquillage
