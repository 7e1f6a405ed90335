/*
 * Connections copy the stored float without a range test, while texts must parse and lie in 0 to 1
 * before anything is stored or sent on.
 */
#include "mapping/circuit/NormalPin.h"

#include "mapping/circuit/NumberText.h"

namespace mapping
{

bool NormalPin::canConnect (const ChipPin* target) const
{
    return asAccepted<NormalPin> (target) != nullptr;
}

bool NormalPin::receive (const ChipPin* source)
{
    const auto* normal = asAccepted<NormalPin> (source);
    if (normal == nullptr)
        return false;

    value = normal->value;
    traverse();
    return true;
}

bool NormalPin::setValueText (const juce::String& text, bool propagate)
{
    double read = 0.0;
    // The test runs on the double before it is narrowed, and a refused text leaves the old value
    // in place.
    if (!NumberText::readDecimal (text.toRawUTF8(), read) || read < 0.0 || read > 1.0)
        return false;

    storeValue (read);
    if (propagate)
        traverse();
    return true;
}

bool NormalPin::getValueText (juce::String& text) const
{
    // Six significant digits hide the float's error: 0.35 is written as "0.35", not 0.349999994.
    text = NumberText::writeDecimal (getValue());
    return true;
}

} // namespace mapping
