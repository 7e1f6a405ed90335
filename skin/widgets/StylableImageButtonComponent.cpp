#include "skin/widgets/StylableImageButtonComponent.h"

#include "skin/widgets/WidgetControlDrive.h"

namespace maquillage
{

StylableImageButtonComponent::StylableImageButtonComponent() : juce::Button ({}) {}

StylableImageButtonComponent::~StylableImageButtonComponent() = default;

void StylableImageButtonComponent::setControlValue (const control::ControlAddress&,
                                                    const control::ControlValue& value)
{
    if (value.isLogic())
        setToggleState (value.getLogic(), juce::dontSendNotification);
    else if (value.isInteger())
        setToggleState (value.getInteger() != 0, juce::dontSendNotification);
    else if (value.isNormal() || value.isReal())
        setToggleState (value.getReal() != 0.0, juce::dontSendNotification);
}

void StylableImageButtonComponent::clicked()
{
    driveWidgetControl (*this, control::ControlAction (control::ControlAction::Types::toggleLogic));
}

void StylableImageButtonComponent::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    g.setColour (getToggleState() ? juce::Colours::white : juce::Colour (0xff7c7e80));
    g.fillEllipse (getLocalBounds().toFloat().reduced (isMouseOver ? 2.0f : 3.0f));
}

} // namespace maquillage
