#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/StylableWidgetStyle.h"

namespace maquillage
{

/** The skin's "block": a box showing one text, which a control value sent to it replaces (a string as it
    is, a number as its shortest decimal text). Message thread. */
class StylableGenericComponent : public juce::Component,
                                 public ComponentAdditionalBehaviour,
                                 public StylableWidgetStyle
{
public:
    /** An empty block. */
    StylableGenericComponent();
    ~StylableGenericComponent() override;

    juce::String getWidgetTypeName() const override { return "block"; }
    juce::String getWidgetText() const override { return text; }
    void setWidgetText (const juce::String& newText) override;
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;

    /** Paints the text centred in white. */
    void paint (juce::Graphics& g) override;

private:
    void takeStyleText (const juce::String& newText) override { setWidgetText (newText); }

    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableGenericComponent)
};

} // namespace maquillage
