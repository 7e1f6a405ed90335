/*
 * Draws a check list row from a single calculation: layoutRow derives the font height, tick box
 * and text area from the row's size alone, then drawToggleButton passes the box to the base look
 * and draws the text itself.
 */
#include "settings/CheckListLookAndFeel.h"

namespace settings
{

CheckListLookAndFeel::CheckListLookAndFeel (juce::LookAndFeel_V3& baseLook) : base (&baseLook) {}

CheckListLookAndFeel::RowLayout CheckListLookAndFeel::layoutRow (int width, int height)
{
    // A row of 200 x 20 gives a font height of 15, a tick of 16.5 and a box side cut to 16, placed
    // at x = 179.5, y = 1.75. Taller rows keep the 15.
    const auto fontHeight = juce::jmin (0.75f * static_cast<float> (height), 15.0f);
    const auto tick = 1.1f * fontHeight;
    const auto side = static_cast<float> (static_cast<int> (tick));
    return {
        {static_cast<float> (width) - 4.0f - tick, (static_cast<float> (height) - tick) * 0.5f, side, side},
        {4, 0, width - 6, height},
        fontHeight};
}

void CheckListLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool mouseOver,
                                             bool buttonDown)
{
    const auto row = layoutRow (button.getWidth(), button.getHeight());
    base->drawTickBox (g, button, row.tickBox.getX(), row.tickBox.getY(), row.tickBox.getWidth(),
                       row.tickBox.getHeight(), button.getToggleState(), button.isEnabled(), mouseOver,
                       buttonDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId, false));
    g.setFont (row.fontHeight);

    // Has to come after setColour, which would replace the reduced opacity.
    if (!button.isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (button.getButtonText(), row.text, juce::Justification::centredLeft, 10);
}

} // namespace settings
