#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/StylableWidgetStyle.h"

namespace maquillage
{

/** The skin's linear slider over 0 to 1, whose value follows the control value sent to it without telling
    its listeners; a value the user sets goes to its node's control. Message thread. */
class StylableImageLinearSliderComponent : public juce::Slider,
                                           public ComponentAdditionalBehaviour,
                                           public StylableWidgetStyle
{
public:
    /** A slider of the style at 0, without a text box. */
    explicit StylableImageLinearSliderComponent (juce::Slider::SliderStyle style);
    ~StylableImageLinearSliderComponent() override;

    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;

    /** Sets the node's control to the value. */
    void valueChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableImageLinearSliderComponent)
};

/** The skin's "slider-horizontal". Message thread. */
class StylableImageLinearSliderComponentHorizontal : public StylableImageLinearSliderComponent
{
public:
    /** A horizontal slider at 0. */
    StylableImageLinearSliderComponentHorizontal();

    juce::String getWidgetTypeName() const override { return "slider-horizontal"; }
};

} // namespace maquillage
