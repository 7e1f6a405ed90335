/*
 * Styles the learn windows with one look-and-feel that is created on demand, coloured and then
 * shared by later windows of the same mapper.
 */
#include "mapping/learn/LiveMapper.h"

#include "control/LearnLookAndFeelSource.h"

namespace control
{

// The destructor is pure virtual, yet it needs this body because the destructors of derived
// classes call it.
LiveMapper::~LiveMapper() = default;

void LiveMapper::applyLookAndFeel (juce::Component& window, juce::Component* lookAndFeelSource)
{
    // Only the first call looks at the source; a different source in a later call changes nothing.
    if (lookAndFeel == nullptr)
    {
        const auto* source =
            lookAndFeelSource != nullptr
                ? dynamic_cast<const LearnLookAndFeelSource*> (&lookAndFeelSource->getLookAndFeel())
                : nullptr;
        if (source != nullptr)
            lookAndFeel = source->createLearnWindowLookAndFeel();
        // Catches a null source, a source of another type, and a source that returned no
        // look-and-feel.
        if (lookAndFeel == nullptr)
            lookAndFeel = std::make_unique<juce::LookAndFeel_V4>();
    }

    // Set on every call, so the learn colours replace whatever the source's look-and-feel brought
    // along.
    setLearnColours (*lookAndFeel);
    // The window keeps only a pointer and the mapper stays the owner, which is why the window has
    // to go first.
    window.setLookAndFeel (lookAndFeel.get());
}

void LiveMapper::setLearnColours (juce::LookAndFeel& lnf)
{
    // Five shades shared by the popup menu, combo box, button, label, alert and text editor
    // colours, so that the controls of a learn window match.
    const juce::Colour pale (198, 206, 217), ink (21, 21, 21), orange (240, 135, 48), dark (68, 68, 68);

    lnf.setColour (juce::PopupMenu::backgroundColourId, pale);
    lnf.setColour (juce::PopupMenu::textColourId, ink);
    lnf.setColour (juce::PopupMenu::highlightedTextColourId, orange);
    lnf.setColour (juce::PopupMenu::highlightedBackgroundColourId, dark);
    lnf.setColour (juce::PopupMenu::headerTextColourId, ink);
    lnf.setColour (juce::ComboBox::buttonColourId, orange);
    lnf.setColour (juce::ComboBox::outlineColourId, ink);
    lnf.setColour (juce::ComboBox::backgroundColourId, pale);
    lnf.setColour (juce::ComboBox::textColourId, ink);
    lnf.setColour (juce::TextButton::buttonColourId, pale);
    lnf.setColour (juce::TextButton::buttonOnColourId, orange);
    lnf.setColour (juce::Label::textColourId, ink);
    lnf.setColour (juce::ListBox::backgroundColourId, juce::Colours::darkgrey);
    lnf.setColour (juce::AlertWindow::textColourId, dark);
    lnf.setColour (juce::AlertWindow::outlineColourId, ink);
    lnf.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (237, 237, 237));
    lnf.setColour (juce::TextEditor::outlineColourId, ink);
    lnf.setColour (juce::TextEditor::backgroundColourId, pale);
    lnf.setColour (juce::TextEditor::textColourId, ink);
}

} // namespace control
