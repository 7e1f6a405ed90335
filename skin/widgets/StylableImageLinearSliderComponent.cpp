#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include "skin/widgets/WidgetControlDrive.h"

namespace maquillage
{

StylableImageLinearSliderComponent::StylableImageLinearSliderComponent (juce::Slider::SliderStyle style)
    : juce::Slider (style, juce::Slider::NoTextBox)
{
    setRange (0.0, 1.0);
}

StylableImageLinearSliderComponent::~StylableImageLinearSliderComponent() = default;

void StylableImageLinearSliderComponent::setControlValue (const control::ControlAddress&,
                                                          const control::ControlValue& value)
{
    if (value.isNormal() || value.isReal() || value.isPolar())
        setValue (value.getReal(), juce::dontSendNotification);
    else if (value.isInteger())
        setValue (value.getInteger(), juce::dontSendNotification);
}

void StylableImageLinearSliderComponent::valueChanged()
{
    driveWidgetControl (
        *this, control::ControlAction (control::ControlAction::Types::setNormal,
                                       control::ControlValue (control::ControlValue::normalTag, getValue())));
}

StylableImageLinearSliderComponentHorizontal::StylableImageLinearSliderComponentHorizontal()
    : StylableImageLinearSliderComponent (juce::Slider::LinearHorizontal)
{
}

} // namespace maquillage
