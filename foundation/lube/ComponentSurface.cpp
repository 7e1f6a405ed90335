/*
 * Ties a surface to a component through a process-wide table and a component listener. Either side
 * may be deleted first: both paths go through detach, which clears the pointer, and that null
 * tells the destructor that nothing is left to undo. While attached, the surface takes its name
 * and its painting from the component.
 */
#include "foundation/lube/ComponentSurface.h"

#include <unordered_map>

namespace lube
{

namespace component_surface_detail
{
    // Message thread only, like the components it maps.
    std::unordered_map<const juce::Component*, ComponentSurface*>& attachedSurfaces()
    {
        static std::unordered_map<const juce::Component*, ComponentSurface*> table;
        return table;
    }
} // namespace component_surface_detail

ComponentSurface::ComponentSurface (juce::Component& componentToServe) : component (&componentToServe)
{
    // One surface per component: a second would take over the first one's table entry.
    jassert (findAttached (component) == nullptr);
    component_surface_detail::attachedSurfaces()[component] = this;
    component->addComponentListener (this);
}

ComponentSurface::~ComponentSurface()
{
    if (component == nullptr)
        return;

    // Detaching nulls the member, so the pointer is kept here. It must come before the delete, or
    // the dying component would call componentBeingDeleted on a surface already in destruction.
    auto* served = component;
    detach();

    if (ownsItsComponent)
        delete served;
}

juce::String ComponentSurface::getSurfaceName()
{
    if (component != nullptr && component->getName().isNotEmpty())
        return component->getName();

    return getDefaultName();
}

void ComponentSurface::paintSurface (juce::Graphics& g, const Style&)
{
    if (component == nullptr)
        return;

    juce::Graphics::ScopedSaveState state (g);
    component->paint (g);
}

ComponentSurface* ComponentSurface::findAttached (const juce::Component* component)
{
    auto& table = component_surface_detail::attachedSurfaces();
    const auto found = table.find (component);
    return found != table.end() ? found->second : nullptr;
}

void ComponentSurface::componentBeingDeleted (juce::Component& deleted)
{
    jassert (&deleted == component);
    juce::ignoreUnused (deleted);

    ownsItsComponent = false;
    detach();
    // The destructor now finds a null component and returns at once; no member may be touched
    // after this.
    delete this;
}

void ComponentSurface::detach()
{
    // The table entry and the listener are both reached through the pointer, so it is cleared
    // last.
    component_surface_detail::attachedSurfaces().erase (component);
    component->removeComponentListener (this);
    component = nullptr;
}

} // namespace lube
