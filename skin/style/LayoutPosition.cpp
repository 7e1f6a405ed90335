/*
 * Converts box-model sizes between text and a unit with a whole number. Reading picks the unit
 * from the ending, strips the unit letters and hands the rest to readStyleInteger, while the words
 * "auto", "children" and "text" store a negative marker and return early. Writing is chosen by the
 * unit.
 */
#include "skin/style/LayoutPosition.h"

#include "skin/style/LayoutInt.h"

namespace maquillage
{

LayoutPosition& LayoutPosition::operator= (const juce::String& rawText)
{
    // Unit letters are taken off as characters, not as suffixes: "12xp" is 12 pixels.
    auto t = rawText.trim();

    if (t.isEmpty())
        return *this;

    if (t.endsWithChar ('%'))
    {
        unit = unitPercent;
        t = t.trimCharactersAtEnd ("%");
    }
    else if (t == "auto" || t == "children")
    {
        unit = t == "auto" ? unitPercent : unitChildren;
        value = t == "auto" ? kAuto : kChildren;
        set = true;
        return *this;
    }
    else if (t.endsWith ("VW") || t.endsWith ("VH"))
    {
        // Tested before the single letters, since "10VW" also ends in W and would otherwise be
        // read as a share of the own other axis.
        unit = t.endsWith ("VW") ? unitWindowWidth : unitWindowHeight;
        t = t.trimCharactersAtEnd ("VW").trimCharactersAtEnd ("VH").trimCharactersAtEnd ("%");
    }
    else if (t.endsWithChar ('W') || t.endsWithChar ('H'))
    {
        unit = unitOwnOther;
        // Must be taken before the letters are stripped: "20%H" leaves 20 with the flag true.
        heightRelative = t.endsWithChar ('H');
        t = t.trimCharactersAtEnd ("W").trimCharactersAtEnd ("H").trimCharactersAtEnd ("%");
    }
    else if (t == "text")
    {
        unit = unitText;
        value = kText;
        set = true;
        return *this;
    }
    else
    {
        unit = unitPixels;
        t = t.trimCharactersAtEnd ("px");
    }

    // Reading stops at the first character that is no digit, so "12.5px" gives 12 and a text
    // without digits gives 0.
    value = readStyleInteger (t);
    set = true;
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
