#include "skin/style/LayoutBool.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

LayoutBool& LayoutBool::operator= (const juce::String& text)
{
    overrides = text.endsWithChar ('!');
    const auto rest = text.trimCharactersAtEnd ("!");
    bool result = false;

    if (rest == "true" || rest == "false")
    {
        result = rest == "true";
    }
    else if (rest.isNotEmpty())
    {
        const bool negated = rest.startsWithChar ('!');
        const auto description = rest.trimCharactersAtStart ("!");
        const auto key = juce::KeyPress::createFromDescription (description);
        const bool down = description.isNotEmpty() && key.isValid() && key.isCurrentlyDown();
        result = negated ? !down : down;
    }

    value = result;

    if (overrides)
        overrideValue = result;

    set = true;
    return *this;
}

void LayoutBool::mergeFrom (const LayoutBool& other) noexcept
{
    if (overrides && !other.overrides)
    {
        set = true;
        return;
    }

    overrides = other.overrides;

    if (other.overrides)
        overrideValue = other.overrideValue;

    value = other.value;
    set = true;
}

} // namespace maquillage
