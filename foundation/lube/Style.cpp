/*
 * Holds the look of text and measures and draws with it. The look-and-feel variants first ask the
 * effective look-and-feel for styled-text operations and otherwise use the plain ones here. One
 * unowned pointer supplies the process-wide default, with a built-in style behind it while none is
 * installed.
 */
#include "foundation/lube/Style.h"

#include "foundation/vice/GraphicsUtilities.h"

namespace lube
{

namespace style_detail
{
    Style* installedDefaultStyle = nullptr;
} // namespace style_detail

Style::Style() = default;

Style& Style::operator= (const Style& other)
{
    font = other.font;
    scaleRange = other.scaleRange;
    colour = other.colour;
    justification = other.justification;
    firstFlag = other.firstFlag;
    lookAndFeel = other.lookAndFeel;
    return *this;
}

// Surface::setStyle tells nobody and assigns nothing when this is false, so a new field must be
// handled here and in operator= to take effect there.
bool Style::operator!= (const Style& other) const
{
    return font != other.font || scaleRange != other.scaleRange ||
           colour.getARGB() != other.colour.getARGB() ||
           justification.getFlags() != other.justification.getFlags() || lookAndFeel != other.lookAndFeel ||
           firstFlag != other.firstFlag;
}

juce::LookAndFeel& Style::getLookAndFeel() const
{
    return lookAndFeel != nullptr ? *lookAndFeel : juce::LookAndFeel::getDefaultLookAndFeel();
}

void Style::drawText (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text) const
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, true);
}

void Style::measure (const juce::String& text, SizeRange& range) const
{
    int32_t low = 0, preferred = 0, high = 0;
    // With font height 14 and the default factors, the outer widths are measured at heights of
    // about 9.3 and 18.7.
    vice::measureTextAtScales (text, font, low, preferred, high, scaleRange.min, scaleRange.max);

    if (preferred != 0)
        range = SizeRange (low, preferred, high);
}

void Style::measureWithLookAndFeel (const juce::String& text, SizeRange& range) const
{
    // A cross-cast, as the mixin is no base of juce::LookAndFeel. An implementation must call
    // measure, not this method, on the style it receives, or the two would call each other without
    // end.
    if (auto* methods = dynamic_cast<StyledTextLookAndFeelMethods*> (&getLookAndFeel()))
        methods->measureStyledText (range, text, *this);
    else
        measure (text, range);
}

void Style::drawWithLookAndFeel (juce::Graphics& g, const juce::Rectangle<int>& area,
                                 const juce::String& text) const
{
    if (auto* methods = dynamic_cast<StyledTextLookAndFeelMethods*> (&getLookAndFeel()))
        methods->drawStyledText (g, area, text, *this);
    else
        drawText (g, area, text);
}

Style* Style::getDefaultStyle() noexcept
{
    return style_detail::installedDefaultStyle;
}

// Nothing is repainted or notified; surfaces meet the new style when they next ask for the
// fallback.
void Style::setDefaultStyle (Style* newDefault) noexcept
{
    style_detail::installedDefaultStyle = newDefault;
}

const Style& Style::getFallbackStyle()
{
    if (auto* installed = getDefaultStyle())
        return *installed;

    static const Style builtInStyle;
    return builtInStyle;
}

} // namespace lube
