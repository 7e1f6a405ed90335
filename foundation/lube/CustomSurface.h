#pragma once

#include "foundation/lube/Surface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace lube
{

/** A component of class T (a plain component, a combo box, a toggle button, a text editor...) that is its
    own surface. Its paint hands paintSurface a copy of the effective style that carries the component's
    current look-and-feel, so that a derived class draws itself by overriding paintSurface; left alone,
    paintSurface is T's own paint. Message thread only. */
template <typename T> class CustomSurface : public virtual Surface, public T
{
public:
    /** A T built from the arguments. Message thread only. */
    template <typename... Args> explicit CustomSurface (Args&&... args) : T (std::forward<Args> (args)...) {}

    /** Both the surface's whole area and the component's conversion of areas between components. */
    using Surface::getLocalArea;
    using T::getLocalArea;

    /** The component's name, or the default name while it has none. Message thread only. */
    juce::String getSurfaceName() override
    {
        const auto& name = T::getName();
        return name.isNotEmpty() ? name : getDefaultName();
    }

    /** The object itself. Message thread only. */
    juce::Component* getComponent() override { return this; }

    /** T's own paint. Message thread only. */
    void paintSurface (juce::Graphics& g, const Style&) override { T::paint (g); }

    /** The component's layout (its resize handler). Message thread only. */
    void orientationChanged() override { this->resized(); }

    /** Nothing. Message thread only. */
    void styleChanged() override {}

    /** Paints through paintSurface with the effective style and this component's look-and-feel. Message
        thread only. */
    void paint (juce::Graphics& g) override
    {
        Style style (getStyle());
        style.setLookAndFeel (&T::getLookAndFeel());
        paintSurface (g, style);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (CustomSurface)
};

} // namespace lube
