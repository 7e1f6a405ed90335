/*
 * Holds what the boxes share: when to lay out, how wide a margin is and how main and side axes map
 * to x and y. A resize, a new ratio, a rocking change or a change of children leads to the virtual
 * layoutChildren, where subclasses place children through placeAlong.
 */
#include "foundation/lube/ComponentBox.h"

#include <cmath>

namespace lube
{

namespace
{
    bool tintsShown = false;
}

ComponentBox::ComponentBox (float newRatio) : ratio (newRatio)
{
    setInterceptsMouseClicks (false, true);
}

ComponentBox::~ComponentBox()
{
    // Set before the children go, because removing each one calls childrenChanged, which must then
    // do nothing.
    beingDeleted = true;
    deleteAllChildren();
}

void ComponentBox::paintPlaceholder (juce::Graphics&) {}

void ComponentBox::rockingChanged()
{
    for (auto* child : getChildren())
        if (auto* rocking = dynamic_cast<Rocking*> (child))
            rocking->setOrientation (getOrientation());
    layoutChildren();
}

void ComponentBox::setRatio (float newRatio)
{
    if (newRatio == ratio)
        return;
    ratio = newRatio;
    layoutChildren();
}

int ComponentBox::getMargin() const
{
    // A box of 100 by 40 with ratio 0.0625 gives 2.5, rounded to the even 2.
    if (getWidth() == 0 || getHeight() == 0)
        return 0;
    return (int)std::nearbyint ((double)juce::jmin (getWidth(), getHeight()) * (double)ratio);
}

void ComponentBox::setTintsShown (bool shouldShow) noexcept
{
    tintsShown = shouldShow;
}

bool ComponentBox::areTintsShown() noexcept
{
    return tintsShown;
}

void ComponentBox::paint (juce::Graphics& g)
{
    if (tintsShown)
        paintPlaceholder (g);
}

void ComponentBox::childrenChanged()
{
    // Children added before the box has an area wait for the layout that resized brings.
    if (!beingDeleted && getWidth() > 0 && getHeight() > 0)
        layoutChildren();
}

void ComponentBox::placeAlong (juce::Component& child, int mainOffset, int mainLength, int sideOffset,
                               int sideLength) const
{
    if (isVertical())
        child.setBounds (sideOffset, mainOffset, sideLength, mainLength);
    else
        child.setBounds (mainOffset, sideOffset, mainLength, sideLength);
}

} // namespace lube
