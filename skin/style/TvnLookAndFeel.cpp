#include "skin/style/TvnLookAndFeel.h"

#include "skin/style/LookAndFeelCatalog.h"

namespace torvane_program
{

TvnLookAndFeel::~TvnLookAndFeel()
{
    // This object, not the framework's default: one deleted while another is the default (a second
    // look-and-feel, a test) must neither unregister that one nor leave its own registration behind.
    if (auto* catalogue = maquillage::LookAndFeelCatalog::getInstanceWithoutCreating())
        catalogue->unregister (this);
}

void TvnLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& backgroundColour,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool enabled = button.isEnabled();
    const bool active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    const float thickness = !enabled ? 0.4f : (active ? 1.2f : 0.0f);
    const auto indent = [thickness] (bool connected) { return connected ? 0.1f : thickness * 0.5f; };

    const float left = indent (button.isConnectedOnLeft());
    const float right = indent (button.isConnectedOnRight());
    const float top = indent (button.isConnectedOnTop());
    const float bottom = indent (button.isConnectedOnBottom());
    const juce::Rectangle<float> area (left, top, (float)button.getWidth() - left - right,
                                       (float)button.getHeight() - top - bottom);

    g.setColour (shouldDrawButtonAsDown ? backgroundColour.darker (0.4f) : backgroundColour);
    g.fillRoundedRectangle (area, 5.0f);

    if (enabled && active)
    {
        g.setColour (backgroundColour.brighter (0.4f));
        g.drawRoundedRectangle (area, 5.0f, thickness);
    }
}

void TvnLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                  float h, bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                                  bool /*shouldDrawButtonAsDown*/)
{
    const auto toTarget = juce::AffineTransform::scale (w * 0.125f, h * 0.125f).translated (x, y);

    juce::Path box;
    box.addRoundedRectangle (0.0f, 2.0f, 6.0f, 6.0f, 1.0f);

    // Stroke widths are in the design space too.
    g.setColour (juce::Colours::white);
    g.fillPath (box, toTarget);
    g.setColour (juce::Colours::black);
    g.strokePath (box, juce::PathStrokeType (1.0f), toTarget);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (juce::Colours::black.withAlpha (0.2f));
        g.strokePath (box, juce::PathStrokeType (3.0f), toTarget);
    }

    if (ticked)
    {
        juce::Path tick;
        tick.startNewSubPath (1.5f, 4.5f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (4.5f, 2.8f);

        g.setColour (isEnabled ? component.findColour (juce::ToggleButton::textColourId)
                               : juce::Colour (0xff808080));
        g.strokePath (tick, juce::PathStrokeType (3.0f), toTarget);
    }
}

std::unique_ptr<juce::LookAndFeel> TvnLookAndFeel::createLearnWindowLookAndFeel() const
{
    return std::make_unique<juce::LookAndFeel_V4>();
}

} // namespace torvane_program
