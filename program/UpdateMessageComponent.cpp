/*
 * Lays the heading and description out once, in the constructor, and sizes the component to fit;
 * painting only draws that stored layout.
 */
#include "program/UpdateMessageComponent.h"

namespace program
{

UpdateMessageComponent::UpdateMessageComponent (const juce::String& heading, const juce::String& description,
                                                int width)
{
    setWantsKeyboardFocus (false);
    const auto baseFont = getLookAndFeel().getAlertWindowMessageFont();
    const auto headingFont = baseFont.boldened().withHeight (baseFont.getHeight() * 1.2f);
    const auto colour = findColour (juce::AlertWindow::textColourId);

    // Texts from the service are shown as plain text: an attributed string interprets nothing.
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.append (heading + "\n\n", headingFont, colour);
    text.append (description, baseFont, colour);
    // A width of 8 or less would give zero or a negative number, so the layout gets at least 1.
    layout.createLayout (text, static_cast<float> (juce::jmax (1, width - 8)));
    // One extra base-font line pads the height: a font of 15 and a layout of 60.7 give 75.
    setSize (width, static_cast<int> (baseFont.getHeight()) + static_cast<int> (layout.getHeight()));
}

void UpdateMessageComponent::paint (juce::Graphics& g)
{
    layout.draw (g, getLocalBounds().toFloat());
}

} // namespace program
