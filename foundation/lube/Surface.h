#pragma once

#include "foundation/lube/Anchorable.h"
#include "foundation/lube/Anchoring.h"
#include "foundation/lube/Orientation.h"
#include "foundation/lube/Style.h"
#include "foundation/lube/SurfaceListener.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace lube
{

/** The typed-object library's view of one on-screen component: a name, a description, a drawing style
    inherited down the component tree, an orientation with its anchoring, and listeners told of style and
    orientation changes. Editors, viewers and layout boxes are surfaces of their own components; any
    other component gets a lube::ComponentSurface on demand, so that the style walk passes through plain
    components too. Derived classes inherit it virtually, so that a component's several surface halves
    share one. Message thread only. */
class Surface : public virtual Anchorable
{
public:
    /** A surface named "surface" and the next number of the process-wide count (0 first), anchoring 1,
        orientation 1, no own style. Message thread only. */
    Surface();

    /** Drops the own style; listeners are not told. Message thread only. */
    ~Surface() override;

    /** The surface name. Message thread only. */
    juce::String getAnchorTitle() override;
    /** The surface name followed by "'s description". Message thread only. */
    juce::String getAnchorDescription() override;
    /** Draws a snapshot of the component into the area, centred and scaled to fit with its proportions
        kept; the last two arguments are not used. Message thread only. */
    void paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, void* context, int state) override;

    /** The orientation. Message thread only. */
    Orientation getOrientation() const noexcept { return orientation; }
    /** Stores a different orientation, calls orientationChanged and tells the listeners; the current one
        does nothing. Message thread only. */
    virtual void setOrientation (Orientation newOrientation);
    /** Steps the orientation (0, 1, 2, 3, 0), calls orientationChanged and tells the listeners. Message
        thread only. */
    virtual void turnOrientation();

    /** The anchoring. Message thread only. */
    Anchoring getAnchoring() const noexcept { return anchoring; }
    /** Stores a different anchoring, lays the component out and repaints it; nobody is told. Message
        thread only. */
    virtual void setAnchoring (Anchoring newAnchoring);

    /** The name shown for the surface. Message thread only. */
    virtual juce::String getSurfaceName() = 0;
    /** The component the surface presents. Message thread only. */
    virtual juce::Component* getComponent() = 0;
    /** Flags that say how the surface wants to be treated; 0 for every surface of the library. Message
        thread only. */
    virtual int getSurfaceFlags() { return 0; }

    /** Paints the surface in the given style; nothing in the base. Message thread only. */
    virtual void paintSurface (juce::Graphics& g, const Style& style);
    /** The orientation changed: lays the component out in the base. Message thread only. */
    virtual void orientationChanged();
    /** The effective style changed. Message thread only. */
    virtual void styleChanged() = 0;

    /** The component's current width and height. Message thread only. */
    virtual int getSurfaceWidth();
    virtual int getSurfaceHeight();

    /** The own style, else the own style of the nearest ancestor's surface (attaching component surfaces
        to plain components on the way), else Style::getFallbackStyle. Message thread only. */
    const Style& getStyle();
    /** Gives the surface its own copy of the style; when it differs from the style held before, tells
        every surface of the subtree (children first, this one last), repaints and tells the listeners.
        Message thread only. */
    void setStyle (const Style& newStyle);
    /** Drops the own style, repaints and tells the listeners the style now inherited. Message thread
        only. */
    void resetStyle();
    /** Whether the surface holds a style of its own. Message thread only. */
    bool hasOwnStyle() const noexcept { return ownStyle != nullptr; }

    /** (0, 0, width, height) of the component. Message thread only. */
    juce::Rectangle<int> getLocalArea();
    /** Draws the surface name in the local area with the style, then a one-unit frame round it. Message
        thread only. */
    void drawNameWithStyle (juce::Graphics& g, const Style& style);

    /** Adds the other surface's component as a visible child on top of this one's. Message thread only. */
    void addSurface (Surface& surface);
    /** Removes the other surface's component from this one's children. Message thread only. */
    void removeSurface (Surface& surface);

    /** Null for null; the component itself when it is a surface; else its component surface, attached on
        the spot when it has none. Message thread only. */
    static Surface* getSurfaceOf (juce::Component* component);
    /** As getSurfaceOf, but never attaches: null for a plain component without a surface. Message thread
        only. */
    static Surface* findSurfaceOf (juce::Component* component);
    /** getSurfaceOf of the component's parent; null without one. Message thread only. */
    Surface* getParentSurface();

    /** The default name given at construction. Message thread only. */
    const juce::String& getDefaultName() const noexcept { return defaultName; }

    /** Registers or unregisters a listener (core::Notifier rules). Message thread only. */
    void addListener (SurfaceListener* listener) { listeners.addListener (listener); }
    void removeListener (SurfaceListener* listener) { listeners.removeListener (listener); }

private:
    juce::String defaultName;
    Anchoring anchoring;
    Orientation orientation;
    std::unique_ptr<Style> ownStyle;
    core::Notifier<Surface, SurfaceListener> listeners;

    void notifyOrientation();
    static void tellSubtreeStyleChanged (juce::Component& component);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};

} // namespace lube
