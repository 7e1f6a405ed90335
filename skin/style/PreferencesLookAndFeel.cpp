/*
 * Overlays LookAndFeel_V3's default colours with a fixed scheme: the shades are named first, a
 * local table assigns them to colour identifiers, and one loop stores each pair through setColour.
 * An identifier not in the table keeps its V3 default.
 */
#include "skin/style/PreferencesLookAndFeel.h"

#include <utility>

namespace torvane_program
{

// Construction sets none of these colours; until this runs the object looks like a plain
// LookAndFeel_V3. setColour tells no component of the change, so a window already on screen needs
// a repaint to show it.
void PreferencesLookAndFeel::setPreferencesColours()
{
    const juce::Colour midGrey (81, 81, 81);
    const juce::Colour lightGrey (juce::Colours::lightgrey);
    const juce::Colour darkGrey (juce::Colours::darkgrey);
    const juce::Colour pale (237, 237, 237);
    const juce::Colour black (juce::Colours::black);
    const juce::Colour white (juce::Colours::white);
    // Alpha 0: a fill with it leaves whatever lies behind visible.
    const juce::Colour clear (juce::Colours::transparentBlack);

    // darker (0.4f) divides each channel by 1.4, so 81 becomes 57. withAlpha (0.3f) keeps light
    // grey's channels and sets the opacity to 30 percent.
    const std::pair<int, juce::Colour> preferencesColours[] = {
        {juce::PopupMenu::backgroundColourId, lightGrey},
        {juce::PopupMenu::textColourId, black},
        {juce::PopupMenu::highlightedTextColourId, white},
        {juce::PopupMenu::highlightedBackgroundColourId, darkGrey},
        {juce::PopupMenu::headerTextColourId, black},
        {juce::ComboBox::buttonColourId, midGrey.darker (0.4f)},
        {juce::ComboBox::outlineColourId, midGrey},
        {juce::ComboBox::backgroundColourId, white},
        {juce::ComboBox::textColourId, black},
        {juce::ComboBox::arrowColourId, midGrey},
        {juce::Slider::backgroundColourId, clear},
        {juce::Slider::thumbColourId, midGrey},
        {juce::Slider::textBoxOutlineColourId, black},
        {juce::Slider::textBoxTextColourId, black},
        {juce::Slider::trackColourId, black},
        {juce::Slider::rotarySliderFillColourId, midGrey},
        {juce::TextButton::buttonColourId, clear},
        {juce::TextButton::buttonOnColourId, midGrey},
        {juce::TextButton::textColourOnId, white},
        {juce::TextButton::textColourOffId, black},
        {juce::ToggleButton::textColourId, midGrey},
        {juce::AlertWindow::backgroundColourId, pale},
        {juce::AlertWindow::textColourId, lightGrey},
        {juce::AlertWindow::outlineColourId, black},
        {juce::TextEditor::backgroundColourId, white},
        {juce::TextEditor::textColourId, black},
        {juce::TextEditor::highlightColourId, midGrey},
        {juce::TextEditor::highlightedTextColourId, white},
        {juce::TextEditor::outlineColourId, black},
        {juce::TextEditor::focusedOutlineColourId, lightGrey.withAlpha (0.3f)},
        {juce::ListBox::backgroundColourId, pale},
        {juce::ListBox::textColourId, black},
        {juce::Label::textColourId, black},
        {juce::Toolbar::backgroundColourId, juce::Colour (43, 43, 43)},
        {juce::Toolbar::separatorColourId, midGrey},
    };

    // setColour replaces an identifier's earlier value, so a repeated call changes nothing.
    for (auto& [colourId, colour] : preferencesColours)
        setColour (colourId, colour);
}

} // namespace torvane_program
