#include "skin/widgets/StylableDebugSliderComponent.h"

#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/TimedRepainter.h"

#include <cmath>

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
    // Only a value holding a number moves the slider (another kind's payload would be read as one), and a
    // number that is none leaves it where it is.
    if (!value.isNormal() && !value.isReal() && !value.isPolar())
        return;

    const auto proportion = value.getNormal();
    if (std::isfinite (proportion))
        setValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion)),
                  juce::dontSendNotification);
}

control::ControlValue StylableDebugSliderComponent::getControlValue (const control::ControlAddress&) const
{
    // JUCE's conversion is not const though it changes nothing.
    auto& slider = const_cast<StylableDebugSliderComponent&> (*this);
    return control::ControlValue (control::ControlValue::normalTag,
                                  slider.valueToProportionOfLength (getValue()));
}

} // namespace maquillage
