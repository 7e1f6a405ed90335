/*
 * Draws buttons, tick boxes and alert windows and places combo box text when the framework calls
 * these overrides. The drawing methods keep nothing between calls: each works from the widget and
 * the flags it is given, so they can run in any order. An alert asks getAlertIconBounds for its
 * icon square first and then indents its text to match. The two create methods hand out a new
 * object on every call, and the destructor alone touches shared state, the catalogue.
 */
#include "skin/style/TvnLookAndFeel.h"

#include "skin/style/LookAndFeelCatalog.h"

#include "foundation/vice/RestingCaret.h"

namespace torvane_program
{

TvnLookAndFeel::~TvnLookAndFeel()
{
    // This object, not the framework's default: one deleted while another is the default (a second
    // look-and-feel, a test) must neither unregister that one nor leave its own registration behind.
    if (auto* catalogue = maquillage::LookAndFeelCatalog::getInstanceWithoutCreating())
        catalogue->unregister (this);
}

juce::CaretComponent* TvnLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The framework's editor takes ownership of the caret, so it must be a fresh object each time.
    return new vice::RestingCaret (keyFocusOwner);
}

void TvnLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& backgroundColour,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool enabled = button.isEnabled();
    const bool active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    // A disabled button gets 0.4 even when hovered, but no outline is drawn for it below: the
    // value then only shrinks the fill by 0.2 on each free edge.
    const float thickness = !enabled ? 0.4f : (active ? 1.2f : 0.0f);
    const auto indent = [thickness] (bool connected) { return connected ? 0.1f : thickness * 0.5f; };

    // Half the thickness keeps the centred outline inside the button. Hovered at 100 by 30 with no
    // connected edge, the area is 98.8 by 28.8 at 0.6, and the 1.2 stroke reaches exactly to the
    // bounds.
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
    // Scaling comes before the move, so x and y stay in the component's pixels. With x 4, y 3 and
    // a size of 16, the scale is 2 and the box below covers 4 to 16 across and 7 to 19 down.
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
        // The halo goes over the black edge but before the tick, which therefore keeps its full
        // colour.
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

void TvnLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int width = box.getWidth(), height = box.getHeight();
    // At 100 by 24 the arrow takes 20 and the label 79. At 40 by 24 the width is under 48, so the
    // arrow takes 13 and the label 26; at 30 by 24 the minimum of 12 applies.
    const int arrow = width < 2 * height ? juce::jmax (12, width / 3) : height - 4;
    label.setBounds (1, 1, juce::jmax (0, width - 1 - arrow), height - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Rectangle<int> TvnLookAndFeel::getAlertIconBounds (juce::Rectangle<int> alertBounds)
{
    constexpr int margin = 12, largest = 48;
    // Only the size of the alert counts, not its place on the screen. A 300 by 150 window gives
    // the full 48, a 50 by 40 one gives 16, and a height of 24 or less leaves no side and gives
    // the empty rectangle.
    const auto room = alertBounds.withZeroOrigin().reduced (margin);
    const int side = juce::jmin (largest, room.getWidth(), room.getHeight());
    return side > 0 ? juce::Rectangle<int> (margin, margin, side, side) : juce::Rectangle<int>();
}

void TvnLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                   const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // The framework's own drawing puts a 130-pixel icon 13 pixels above and left of the window, so most
    // of it lies outside the box: this one keeps the same shapes and colours inside.
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    // The icon ends at x = 60 at the latest, so text indented by this much stays at least 20
    // pixels clear of it.
    constexpr int iconBand = 80;
    int textIndent = 0;
    const auto type = alert.getAlertType();
    const auto iconBounds = getAlertIconBounds (alert.getLocalBounds());

    if (type != juce::MessageBoxIconType::NoIcon && !iconBounds.isEmpty())
    {
        const auto box = iconBounds.toFloat();
        juce::Path icon;
        // These starting values serve the warning; the other branch replaces both.
        juce::uint32 colour = 0x55ff5555;
        char character = '!';

        if (type == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle (box.getCentreX(), box.getY(), box.getRight(), box.getBottom(), box.getX(),
                              box.getBottom());
            // Rounded before the character joins the path, so the character's own corners stay as
            // the font has them.
            icon = icon.createPathWithRoundedCorners (3.0f);
        }
        else
        {
            // Any type that is neither a warning nor an information alert ends up with the
            // question mark.
            const bool info = type == juce::MessageBoxIconType::InfoIcon;
            colour = info ? 0x605555ffu : 0x40b69900u;
            character = info ? 'i' : '?';
            icon.addEllipse (box);
        }

        juce::GlyphArrangement glyph;
        glyph.addFittedText (juce::Font (box.getHeight() * 0.7f, juce::Font::bold),
                             juce::String::charToString ((juce::juce_wchar) (juce::uint8)character),
                             box.getX(), box.getY() + box.getHeight() * 0.1f, box.getWidth(),
                             box.getHeight() * 0.9f, juce::Justification::centred, false);
        // The character is appended to the shape's own path. With the even-odd rule set next, the
        // area inside both counts as outside, so the character is a hole through which the alert's
        // background shows.
        glyph.createPath (icon);
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);
        textIndent = iconBand;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.withTrimmedLeft (textIndent).toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight());
}

std::unique_ptr<juce::LookAndFeel> TvnLookAndFeel::createLearnWindowLookAndFeel() const
{
    // A V4 object, not another of this class, so none of the drawing above applies to a learn
    // window.
    return std::make_unique<juce::LookAndFeel_V4>();
}

} // namespace torvane_program
