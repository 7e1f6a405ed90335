#include "skin/widgets/StylableGenericComponent.h"

namespace maquillage
{

StylableGenericComponent::StylableGenericComponent() = default;

StylableGenericComponent::~StylableGenericComponent() = default;

void StylableGenericComponent::setWidgetText (const juce::String& newText)
{
    if (text == newText)
        return;

    text = newText;
    repaint();
}

void StylableGenericComponent::setControlValue (const control::ControlAddress&,
                                                const control::ControlValue& value)
{
    if (value.isString())
        setWidgetText (value.getString() != nullptr ? *value.getString() : juce::String());
    else if (value.isInteger())
        setWidgetText (juce::String (value.getInteger()));
    else if (value.isNormal() || value.isReal() || value.isPolar())
        setWidgetText (juce::String (value.getReal()));
}

void StylableGenericComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1);
}

} // namespace maquillage
