/*
 * Connects a component to an inherited drawing style, an orientation and an anchoring. Style
 * lookup climbs the component tree on each request and caches nothing, so a surface without its
 * own style gets whatever its nearest styled ancestor holds at that moment. A newly set style is
 * announced the other way, down the subtree, before the listeners hear of it. With a null
 * component, layout and painting are skipped, but state is still stored and listeners are still
 * told.
 */
#include "foundation/lube/Surface.h"

#include "foundation/lube/ComponentSurface.h"

#include "foundation/core/UnaryNotification.h"
#include "foundation/vice/WindowUtilities.h"

#include <atomic>

namespace lube
{

namespace surface_detail
{
    // Every surface built takes the next number, whatever its thread would have been.
    std::atomic<int> surfacesBuilt{0};

    using StyleNotification = core::UnaryNotification<Surface, SurfaceListener, const Style&,
                                                      &SurfaceListener::surfaceStyleChanged>;
    using OrientationNotification = core::UnaryNotification<Surface, SurfaceListener, Orientation,
                                                            &SurfaceListener::surfaceOrientationChanged>;
} // namespace surface_detail

Surface::Surface() : defaultName ("surface" + juce::String (surface_detail::surfacesBuilt.fetch_add (1))) {}

Surface::~Surface() = default;

juce::String Surface::getAnchorTitle()
{
    return getSurfaceName();
}

juce::String Surface::getAnchorDescription()
{
    return getAnchorTitle() + "'s description";
}

void Surface::paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, void*, int)
{
    auto* component = getComponent();
    if (component == nullptr || component->getWidth() <= 0 || component->getHeight() <= 0 || area.isEmpty())
        return;

    vice::drawComponentSnapshot (*component, g, area.toFloat(), juce::RectanglePlacement::centred);
}

void Surface::setOrientation (Orientation newOrientation)
{
    if (!(newOrientation != orientation))
        return;

    orientation = newOrientation;
    notifyOrientation();
}

void Surface::turnOrientation()
{
    orientation.next();
    notifyOrientation();
}

// Layout comes first, so with the base orientationChanged the listeners find the component already
// laid out for the new orientation.
void Surface::notifyOrientation()
{
    orientationChanged();
    listeners.notify (this, surface_detail::OrientationNotification (orientation));
}

void Surface::setAnchoring (Anchoring newAnchoring)
{
    if (!(newAnchoring != anchoring))
        return;

    anchoring = newAnchoring;

    if (auto* component = getComponent())
    {
        // The bounds have not changed, so JUCE would not call resized by itself.
        component->resized();
        component->repaint();
    }
}

void Surface::paintSurface (juce::Graphics&, const Style&) {}

void Surface::orientationChanged()
{
    if (auto* component = getComponent())
        component->resized();
}

int Surface::getSurfaceWidth()
{
    auto* component = getComponent();
    return component != nullptr ? component->getWidth() : 0;
}

int Surface::getSurfaceHeight()
{
    auto* component = getComponent();
    return component != nullptr ? component->getHeight() : 0;
}

const Style& Surface::getStyle()
{
    if (ownStyle != nullptr)
        return *ownStyle;

    auto* component = getComponent();
    for (auto* ancestor = component != nullptr ? component->getParentComponent() : nullptr;
         ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        // Not null here, because a plain ancestor gets a surface attached. For a label in a plain
        // panel in a styled window, the panel gains a surface without a style and the walk goes on
        // to the window's.
        auto* surface = getSurfaceOf (ancestor);
        if (surface->ownStyle != nullptr)
            return *surface->ownStyle;
    }

    return Style::getFallbackStyle();
}

void Surface::setStyle (const Style& newStyle)
{
    // Starts from the style in effect, so the comparison below is with what applied until now.
    // Even when nothing differs, the surface keeps this copy and stops following its ancestors.
    // The copy also settles the second flag, which the assignment leaves alone.
    if (ownStyle == nullptr)
        ownStyle = std::make_unique<Style> (getStyle());

    if (!(*ownStyle != newStyle))
        return;

    *ownStyle = newStyle;

    if (auto* component = getComponent())
    {
        tellSubtreeStyleChanged (*component);
        component->repaint();
    }

    listeners.notify (this, surface_detail::StyleNotification (*ownStyle));
}

void Surface::resetStyle()
{
    // Must precede the getStyle call below, which would otherwise return the own style instead of
    // the inherited one.
    ownStyle.reset();

    if (auto* component = getComponent())
        component->repaint();

    listeners.notify (this, surface_detail::StyleNotification (getStyle()));
}

// Looks surfaces up with findSurfaceOf, so plain components are passed through without gaining
// one. Surfaces with their own style are told too. A component's styleChanged runs after the loop
// over its children and may rebuild those, but must not add or remove siblings, whose list the
// parent is still walking.
void Surface::tellSubtreeStyleChanged (juce::Component& component)
{
    for (auto* child : component.getChildren())
        tellSubtreeStyleChanged (*child);

    if (auto* surface = findSurfaceOf (&component))
        surface->styleChanged();
}

juce::Rectangle<int> Surface::getLocalArea()
{
    return {0, 0, getSurfaceWidth(), getSurfaceHeight()};
}

void Surface::drawNameWithStyle (juce::Graphics& g, const Style& style)
{
    style.drawText (g, getLocalArea(), getSurfaceName());
    // The frame takes the style's colour, which drawText leaves set on the context.
    g.drawRect (0, 0, getSurfaceWidth(), getSurfaceHeight(), 1);
}

void Surface::addSurface (Surface& surface)
{
    auto* component = getComponent();
    auto* child = surface.getComponent();
    // JUCE takes the child out of any earlier parent but does not take ownership of it.
    if (component != nullptr && child != nullptr)
        component->addAndMakeVisible (child);
}

void Surface::removeSurface (Surface& surface)
{
    auto* component = getComponent();
    auto* child = surface.getComponent();
    if (component != nullptr && child != nullptr)
        component->removeChildComponent (child);
}

Surface* Surface::findSurfaceOf (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    if (auto* surface = dynamic_cast<Surface*> (component))
        return surface;

    return ComponentSurface::findAttached (component);
}

Surface* Surface::getSurfaceOf (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    if (auto* surface = findSurfaceOf (component))
        return surface;

    // Owned by the component from now on: it deletes the surface when it goes.
    return new ComponentSurface (*component);
}

Surface* Surface::getParentSurface()
{
    auto* component = getComponent();
    // May attach a surface to a plain parent; a component without a parent passes null on and gets
    // null back.
    return component != nullptr ? getSurfaceOf (component->getParentComponent()) : nullptr;
}

} // namespace lube
