#include "sharing/AccentLookAndFeel.h"

namespace remote_media
{

AccentLookAndFeel::AccentLookAndFeel (juce::Colour accent) : AccentLookAndFeel (accent, accent) {}

AccentLookAndFeel::AccentLookAndFeel (juce::Colour accent, juce::Colour base)
{
    const juce::Colour dark (0xff1c1c1c), light (0xffeaeaea), white (0xffffffff), black (0xff000000);
    const std::pair<int, juce::Colour> table[] = {
        {juce::TextButton::buttonColourId, juce::Colour (0xff555555)},
        {juce::TextButton::textColourOnId, juce::Colour (0xffe6e6e6)},
        {juce::TextButton::textColourOffId, juce::Colour (0xffe6e6e6)},
        {juce::TextEditor::backgroundColourId, white},
        {juce::TextEditor::textColourId, dark},
        {juce::TextEditor::highlightColourId, base},
        {juce::TextEditor::highlightedTextColourId, black},
        {juce::TextEditor::outlineColourId, light},
        {juce::TextEditor::focusedOutlineColourId, accent},
        {juce::TextEditor::shadowColourId, juce::Colour (0x00000000)},
        {juce::CaretComponent::caretColourId, black},
        {juce::Label::textColourId, dark},
        {juce::ComboBox::buttonColourId, light},
        {juce::ComboBox::outlineColourId, light},
        {juce::ComboBox::textColourId, dark},
        {juce::ComboBox::backgroundColourId, white},
        {juce::ComboBox::arrowColourId, dark},
        {juce::ResizableWindow::backgroundColourId, juce::Colour (0xfff7f7f7)},
        {juce::ProgressBar::backgroundColourId, white},
        {juce::ProgressBar::foregroundColourId, base},
        {juce::PopupMenu::highlightedBackgroundColourId, base},
        {juce::TooltipWindow::backgroundColourId, juce::Colour (0xfff7f7f7)},
        {juce::TooltipWindow::textColourId, base},
        {juce::TooltipWindow::outlineColourId, light},
    };
    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

StrongAccentLookAndFeel::StrongAccentLookAndFeel (juce::Colour accent, juce::Colour base)
    : AccentLookAndFeel (accent, base)
{
    setColour (juce::TextButton::buttonColourId, accent);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextEditor::focusedOutlineColourId, base);
}

void AccentLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool mouseOver,
                                              bool buttonDown)
{
    auto colour = buttonDown  ? backgroundColour.contrasting (0.2f)
                  : mouseOver ? backgroundColour.contrasting (0.1f)
                              : backgroundColour;
    colour = colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    const auto width = (float)button.getWidth(), height = (float)button.getHeight();
    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 5.0f);

    if (button.hasKeyboardFocus (true))
    {
        g.setColour (findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRoundedRectangle (1.0f, 1.0f, width - 2.0f, height - 2.0f, 5.0f, 2.0f);
    }
}

std::pair<int, int> AccentLookAndFeel::getTextIndents (const juce::Button& button, float contextFontHeight)
{
    const int f = juce::roundToInt (contextFontHeight * 0.8f);
    const int c = juce::jmin (button.getWidth(), button.getHeight()) / 2;
    const auto indent = [f, c] (bool connected) { return juce::jmin (f, 2 + (connected ? c / 4 : c / 2)); };
    return {indent (button.isConnectedOnLeft()), indent (button.isConnectedOnRight())};
}

void AccentLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool buttonDown)
{
    const auto colour =
        button.findColour (buttonDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    const auto [left, right] = getTextIndents (button, g.getCurrentFont().getHeight());
    g.setColour (colour);
    g.setFont (juce::Font (14.0f, juce::Font::plain));
    g.drawFittedText (button.getButtonText(), left, 3, button.getWidth() - left - right,
                      button.getHeight() - 6, juce::Justification::centred, 2, 0.0f);
}

void AccentLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool mouseOver,
                                          bool buttonDown)
{
    const int s = button.getHeight();
    const auto colour = findColour (juce::Label::textColourId);

    if (mouseOver)
    {
        g.setColour (colour.withAlpha ((juce::uint8)64));
        g.fillRect (0, 0, s, s);
    }

    g.setColour (colour);
    g.drawRect (0, 0, s, s, 1);

    if (button.getToggleState() || (!button.getClickingTogglesState() && buttonDown))
        g.fillRect (2, 2, s - 4, s - 4);

    if (button.getButtonText().isNotEmpty())
    {
        g.setFont (12.0f);
        g.drawFittedText (button.getButtonText(), s + 3, 0, button.getWidth() - s - 4, button.getHeight(),
                          juce::Justification::centredLeft, 1, 1.0f);
    }
}

void AccentLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                         double progress, const juce::String& text)
{
    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);
    g.fillAll (bar.findColour (juce::ProgressBar::backgroundColourId));

    if (progress >= 0.0 && progress < 1.0)
    {
        g.setColour (foreground);
        g.fillRect (1, 1, (int)((width - 2) * progress), height - 2);
    }
    else
    {
        // Unknown progress: stripes moving with the clock.
        const int stripe = 2 * height;
        const int shift = (int)((juce::Time::getMillisecondCounter() / 15) % (juce::uint32)stripe);
        juce::Path stripes;
        for (float x = (float)-shift; x < (float)(width + stripe); x += (float)stripe)
            stripes.addQuadrilateral (x, 0.0f, x + (float)stripe * 0.5f, 0.0f, x, (float)height,
                                      x - (float)stripe * 0.5f, (float)height);

        juce::Image fill (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        {
            juce::Graphics imageGraphics (fill);
            imageGraphics.setColour (foreground);
            imageGraphics.fillRect (1, 1, width - 2, height - 2);
        }
        g.setTiledImageFill (fill, 0, 0, 0.85f);
        g.fillPath (stripes);
    }

    if (text.isNotEmpty())
    {
        g.setColour (findColour (juce::Label::textColourId));
        g.setFont ((float)height * 0.6f);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void AccentLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

} // namespace remote_media
