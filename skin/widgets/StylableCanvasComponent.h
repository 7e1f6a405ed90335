#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The "canvas" widget: draws one shape per item of its data source, in item order, over black. An item's
    "default" names the command ("fillRect", "fillEllipse", "drawLine", "drawVerticalLine"; any other
    text draws nothing), its "bounds" gives four integers and its "colour" an ARGB hex text. Without a
    source it paints nothing. It keeps no drawing state: each change of the source asks for a repaint.
    Message thread. */
class StylableCanvasComponent : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    StylableCanvasComponent();

    juce::String getTypeName() const override { return "canvas"; }
    /** Applies the style (which the canvas does not read). */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** The style is not read; repaintNow asks the timed repainter for a repaint. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    /** A change of the attached source's items asks for a repaint. */
    void dataSourceChanged (const DataSourceBase* source) override;

    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableCanvasComponent)
};

} // namespace maquillage
