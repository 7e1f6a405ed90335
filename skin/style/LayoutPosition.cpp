#include "skin/style/LayoutPosition.h"

namespace maquillage
{

LayoutPosition& LayoutPosition::operator= (const juce::String& rawText)
{
    const auto text = rawText.trim();

    if (text.isEmpty())
        return *this;

    set = true;
    heightRelative = false;
    auto number = [] (const juce::String& t) { return t.trim().getIntValue(); };

    if (text.endsWith ("%"))
    {
        unit = unitPercent;
        value = number (text.dropLastCharacters (1));
    }
    else if (text == "auto")
    {
        unit = unitPercent;
        value = kAuto;
    }
    else if (text == "children")
    {
        unit = unitChildren;
        value = kChildren;
    }
    else if (text.endsWith ("VW") || text.endsWith ("VH"))
    {
        unit = text.endsWith ("VW") ? unitWindowWidth : unitWindowHeight;
        value = number (text.dropLastCharacters (2).removeCharacters ("%"));
    }
    else if (text.endsWith ("W") || text.endsWith ("H"))
    {
        unit = unitOwnOther;
        heightRelative = text.endsWith ("H");
        value = number (text.dropLastCharacters (1).removeCharacters ("%"));
    }
    else if (text == "text")
    {
        unit = unitText;
        value = kText;
    }
    else
    {
        unit = unitPixels;
        value = number (text.replace ("px", ""));
    }

    return *this;
}

juce::String LayoutPosition::toString() const
{
    switch (unit)
    {
    case unitPercent:
        return value == kAuto ? juce::String ("auto") : juce::String (value) + "%";
    case unitChildren:
        return "children";
    case unitText:
        return "text";
    case unitOwnOther:
        return juce::String (value) + "%" + (heightRelative ? "H" : "W");
    case unitWindowWidth:
        return juce::String (value) + "VW";
    case unitWindowHeight:
        return juce::String (value) + "VH";
    default:
        return juce::String (value) + "px";
    }
}

} // namespace maquillage
