/*
 * Sets up a widget that draws nothing and takes from its element no more than the tooltip text;
 * style, text, source and manager go unused.
 */
#include "skin/widgets/StylableEmptyComponent.h"

#include "skin/widgets/WidgetParameters.h"

namespace maquillage
{

StylableEmptyComponent::StylableEmptyComponent()
{
    // Since paint() is empty, there is no drawing that would need clipping.
    setPaintingIsUnclipped (true);
}

void StylableEmptyComponent::initialise (const LayoutComponentStyle&, const juce::String&, SkinSource*,
                                         GuiActionManager*, const juce::XmlElement* element)
{
    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                if (name == "tooltipText")
                                    setTooltip (param.getStringAttribute ("value"));
                            });
}

} // namespace maquillage
