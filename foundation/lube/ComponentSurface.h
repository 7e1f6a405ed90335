#pragma once

#include "foundation/lube/Surface.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** The surface attached to a plain component, so that it takes part in style inheritance. It lives
    exactly as long as its component: when the component is deleted it deletes the surface, and deleting
    the surface first detaches it and, while it still owns the component (from construction on), deletes
    the component too. The attachment is a process-wide table from component to surface that the surface
    keeps up to date while it listens to its component. Message thread only. */
class ComponentSurface final : public juce::ComponentListener, public Surface
{
public:
    /** Attaches a new surface to the component, which has none yet. Message thread only. */
    explicit ComponentSurface (juce::Component& component);

    /** Leaves the table and the component's listeners and, while the flag is set, deletes the component.
        Message thread only. */
    ~ComponentSurface() override;

    /** The component's name, or the default name while it has none. Message thread only. */
    juce::String getSurfaceName() override;
    /** The component; null once it is gone. Message thread only. */
    juce::Component* getComponent() override { return component; }
    /** Paints the component itself inside a saved graphics state. Message thread only. */
    void paintSurface (juce::Graphics& g, const Style& style) override;
    /** Nothing. Message thread only. */
    void styleChanged() override {}

    /** Whether deleting this surface deletes its component. Message thread only. */
    bool ownsComponent() const noexcept { return ownsItsComponent; }

    /** The surface attached to the component, or null. Message thread only. */
    static ComponentSurface* findAttached (const juce::Component* component);

    /** The component is being destroyed: stops owning it, leaves the table and deletes this surface.
        Message thread only. */
    void componentBeingDeleted (juce::Component& deleted) override;

private:
    juce::Component* component;
    bool ownsItsComponent = true;

    void detach();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentSurface)
};

} // namespace lube
