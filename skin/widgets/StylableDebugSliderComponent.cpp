#include "skin/widgets/StylableDebugSliderComponent.h"

#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/TimedRepainter.h"

namespace maquillage
{

StylableDebugSliderComponent::StylableDebugSliderComponent (SliderStyle style)
{
    setSliderStyle (style);
}

void StylableDebugSliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                               SkinSource* source, GuiActionManager* manager,
                                               const juce::XmlElement* element)
{
    if (element != nullptr)
    {
        // The tag is the replaced widget's, so the twin keeps its orientation.
        if (element->hasTagName ("slider-vertical"))
            setSliderStyle (LinearVertical);
        else if (element->hasTagName ("slider-rotary"))
            setSliderStyle (Rotary);
        else
            setSliderStyle (LinearHorizontal);
    }
    setTextBoxStyle (NoTextBox, false, 0, 0);

    if (auto* listener = dynamic_cast<juce::Slider::Listener*> (manager))
        addListener (listener);

    applyStyle (style, source, false);
}

void StylableDebugSliderComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableDebugSliderComponent::setControlValue (const control::ControlAddress&,
                                                    const control::ControlValue& value)
{
    const auto proportion = value.getNormal();
    // A proportion that is no number leaves the slider where it is.
    if (std::isfinite (proportion))
        setValue (proportionOfLengthToValue (proportion), juce::dontSendNotification);
}

control::ControlValue StylableDebugSliderComponent::getControlValue (const control::ControlAddress&) const
{
    // JUCE's conversion is not const though it changes nothing.
    auto& slider = const_cast<StylableDebugSliderComponent&> (*this);
    return control::ControlValue (control::ControlValue::normalTag,
                                  slider.valueToProportionOfLength (getValue()));
}

} // namespace maquillage
