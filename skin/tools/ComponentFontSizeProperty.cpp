/*
 * Backs a slider row with a stored number, so that listeners can be told of each setValue() call.
 */
#include "skin/tools/ComponentFontSizeProperty.h"

namespace maquillage
{

ComponentFontSizeProperty::ComponentFontSizeProperty (const juce::String& name)
    : juce::SliderPropertyComponent (name, -1.0, 250.0, 1.0, 0.3, false)
{
}

ComponentFontSizeProperty::~ComponentFontSizeProperty() = default;

void ComponentFontSizeProperty::setValue (double newValue)
{
    // Stored before refresh(), which asks getValue() for the position to show.
    value = newValue;
    refresh();
    sendChangeMessage();
}

double ComponentFontSizeProperty::getValue() const
{
    return value;
}

} // namespace maquillage
