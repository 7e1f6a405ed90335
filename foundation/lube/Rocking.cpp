/*
 * Derives an orientation from a component's width and height and asks for a new layout when it
 * changes. Enabling measures once and then listens for resizes; disabling or destruction stops the
 * listening.
 */
#include "foundation/lube/Rocking.h"

#include <cmath>

namespace lube
{

Rocking::~Rocking()
{
    if (listenedComponent != nullptr)
        listenedComponent->removeComponentListener (this);
}

void Rocking::setRockingEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == enabled)
        return;
    enabled = shouldBeEnabled;
    if (enabled)
    {
        const auto measured = computeOrientation();
        if (measured != orientation)
        {
            // Stored before the notification, so layout code run by rockingChanged reads the new
            // orientation.
            orientation = measured;
            rockingChanged();
        }
        // Remembered so that the same component is unregistered later, without asking getComponent
        // again.
        listenedComponent = getComponent();
        if (listenedComponent != nullptr)
            listenedComponent->addComponentListener (this);
    }
    else if (listenedComponent != nullptr)
    {
        listenedComponent->removeComponentListener (this);
        listenedComponent = nullptr;
    }
}

void Rocking::flip()
{
    if (flipped)
        return;
    flipped = true;
    rockingChanged();
}

void Rocking::setOrientation (int newOrientation)
{
    if (newOrientation == orientation)
        return;
    // While enabled, the next resize measures again and may replace this value.
    orientation = newOrientation;
    rockingChanged();
}

void Rocking::setOppositeOrientation (Rocking& other) const
{
    other.setOrientation (orientation == 0 ? 1 : 0);
}

int Rocking::computeOrientation()
{
    auto* own = getComponent();
    const auto width = own != nullptr ? (double)own->getWidth() : 0.0;
    const auto height = own != nullptr ? (double)own->getHeight() : 0.0;
    const auto ratio = width / height;
    // 200 by 100 gives ratio 2 and so 0; a square gives 1. No component or a 0 by 0 size gives
    // not-a-number, hence 1.
    const auto measured = (std::isnan (ratio) || ratio <= 1.0) ? 1 : 0;
    return flipped ? 1 - measured : measured;
}

void Rocking::rockingChanged()
{
    // Calls the layout directly without changing the size, so no resize event comes back to this
    // listener.
    if (auto* own = getComponent())
        own->resized();
}

void Rocking::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (!enabled || !wasResized)
        return;
    const auto measured = computeOrientation();
    if (measured != orientation)
    {
        orientation = measured;
        rockingChanged();
    }
}

} // namespace lube
