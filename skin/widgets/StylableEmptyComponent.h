#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The "empty" widget: an invisible container that paints nothing and takes no style; only its
    "tooltipText" parameter counts. Message thread. */
class StylableEmptyComponent : public juce::Component,
                               public ComponentAdditionalBehaviour,
                               public juce::SettableTooltipClient
{
public:
    StylableEmptyComponent();

    juce::String getTypeName() const override { return "empty"; }

    /** Reads "tooltipText"; the style is not applied. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;

    void paint (juce::Graphics&) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableEmptyComponent)
};

} // namespace maquillage
