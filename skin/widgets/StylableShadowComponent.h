#pragma once

#include "skin/style/BorderPainter.h"
#include "skin/style/LayoutColor.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The "shadow" widget: a soft drop shadow of the style's "background-color", radius 10, around the widget
    shrunk by the radius, or along the outline of the style's border. Message thread. */
class StylableShadowComponent : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    StylableShadowComponent();

    juce::String getTypeName() const override { return "shadow"; }

    /** Applies the style; the element and text are not used. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;

    /** The shadow colour from "background-color", the border from the style, radius 10. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The rectangle the shadow is drawn for without a border: the bounds shrunk by the radius, its size
        not below 0. */
    juce::Rectangle<int> getShadowArea() const;

    const juce::DropShadow& getDropShadow() const noexcept { return shadow; }
    const BorderPainter& getBorderPainter() const noexcept { return borderPainter; }

private:
    BorderPainter borderPainter;
    LayoutColor shadowColour;
    juce::DropShadow shadow{{}, 10, {}};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableShadowComponent)
};

} // namespace maquillage
