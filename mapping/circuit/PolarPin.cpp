/*
 * Takes a number from a connected pin or from text and traverses with it; a source or text that is
 * refused leaves the stored number alone.
 */
#include "mapping/circuit/PolarPin.h"

#include "mapping/circuit/NumberText.h"

namespace mapping
{

bool PolarPin::canConnect (const ChipPin* target) const
{
    return asAccepted<PolarPin> (target) != nullptr;
}

bool PolarPin::receive (const ChipPin* source)
{
    const auto* polar = asAccepted<PolarPin> (source);
    if (polar == nullptr)
        return false;

    setValue (polar->value);
    return true;
}

bool PolarPin::setValueText (const juce::String& text, bool propagate)
{
    double read = 0.0;
    // NaN would slip past both comparisons, so this relies on readDecimal refusing it; "1" passes,
    // "1.5" does not.
    if (!NumberText::readDecimal (text.toRawUTF8(), read) || read < -1.0 || read > 1.0)
        return false;

    value = read;
    if (propagate)
        traverse();
    return true;
}

bool PolarPin::getValueText (juce::String& text) const
{
    text = NumberText::writeDecimal (value);
    return true;
}

} // namespace mapping
