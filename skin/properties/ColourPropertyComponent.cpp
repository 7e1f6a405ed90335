/*
 * Holds the row's colour and its default, which the editor reads and writes through its reference
 * to the row. The pop-up, the reset and the constructor all change the colour through setColour.
 */
#include "skin/properties/ColourPropertyComponent.h"

namespace maquillage
{

ColourPropertyComponent::ColourPropEditorComponent::ColourPropEditorComponent (ColourPropertyComponent& row,
                                                                               bool resettable)
    : ColourEditorComponent (resettable), owner (row)
{
}

ColourPropertyComponent::ColourPropEditorComponent::~ColourPropEditorComponent() = default;

ColourPropertyComponent::ColourPropertyComponent (const juce::String& label, bool canResetToDefault,
                                                  const juce::String& valueText,
                                                  const juce::String& defaultText)
    : juce::PropertyComponent (label, 25), editor (*this, canResetToDefault)
{
    const auto valueColour = parseColourText (valueText);
    defaultColour = defaultText.isEmpty() ? valueColour : parseColourText (defaultText);
    addAndMakeVisible (editor);
    setColour (valueColour);
}

ColourPropertyComponent::~ColourPropertyComponent() = default;

void ColourPropertyComponent::refresh()
{
    editor.updateColour();
}

void ColourPropertyComponent::setColour (juce::Colour newColour)
{
    // Stored first, because refresh makes the editor read the colour back through getColour.
    colour = newColour;
    refresh();
    sendChangeMessage();
}

juce::Colour ColourPropertyComponent::parseColourText (const juce::String& text)
{
    // Six digits carry no alpha, so it is set to ff: "ff8000" becomes 0xffff8000.
    if (text.length() == 6)
        return juce::Colour ((juce::uint32)text.getHexValue32() | 0xff000000u);

    // Here the alpha comes from the text: "80ff0000" is half-transparent red, and an empty text
    // reads as 0, transparent black.
    return juce::Colour ((juce::uint32) (text.getHexValue64() & 0xffffffff));
}

} // namespace maquillage
