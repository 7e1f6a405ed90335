#pragma once

#include "foundation/lube/ScaleRange.h"
#include "foundation/lube/SizeRange.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** The text style with which values are measured and drawn: a font, a pair of font-scale factors, a text
    colour, a justification, two flags and the look-and-feel to draw with (not owned; none stands for
    JUCE's default look-and-feel). Copies are cheap: the font is a handle on shared font data. Styles and
    the default-style pointer belong to the message thread. */
class Style
{
public:
    /** Font height 14 plain, scales 0.666 and 1.333, black, left, both flags false, no look-and-feel. */
    Style();
    /** Copies every field, both flags included. */
    Style (const Style& other) = default;
    /** Takes every field but the second flag, which keeps its value. */
    Style& operator= (const Style& other);

    /** True at the first difference of font, scale factors (a not-a-number is a difference), colour,
        justification, look-and-feel pointer or first flag; the second flag is not compared. */
    bool operator!= (const Style& other) const;

    /** The font. */
    const juce::Font& getFont() const noexcept { return font; }
    juce::Font& getFont() noexcept { return font; }
    void setFont (const juce::Font& newFont) { font = newFont; }

    /** The factors applied to the font height for the narrowest and widest measured width. */
    const ScaleRange& getScaleRange() const noexcept { return scaleRange; }
    void setScaleRange (const ScaleRange& newRange) noexcept { scaleRange = newRange; }

    /** The text colour. */
    const juce::Colour& getColour() const noexcept { return colour; }
    void setColour (const juce::Colour& newColour) noexcept { colour = newColour; }

    /** The placement of a text in its area. */
    const juce::Justification& getJustification() const noexcept { return justification; }
    void setJustification (const juce::Justification& newJustification) noexcept
    {
        justification = newJustification;
    }

    /** A flag that is kept, copied, assigned and compared, and read by nothing else. */
    bool getFirstFlag() const noexcept { return firstFlag; }
    void setFirstFlag (bool state) noexcept { firstFlag = state; }

    /** A flag that is kept and copied, and read by nothing else. */
    bool getSecondFlag() const noexcept { return secondFlag; }
    void setSecondFlag (bool state) noexcept { secondFlag = state; }

    /** The stored look-and-feel, or JUCE's default one when none is stored (not stored then). */
    juce::LookAndFeel& getLookAndFeel() const;
    /** Stores the look-and-feel without taking ownership; null stands for the default one. */
    void setLookAndFeel (juce::LookAndFeel* newLookAndFeel) noexcept { lookAndFeel = newLookAndFeel; }
    /** The stored pointer itself, possibly null. */
    juce::LookAndFeel* getStoredLookAndFeel() const noexcept { return lookAndFeel; }

    /** Sets the font and colour on the context (they stay set) and draws the text in the area with the
        justification, cut with an ellipsis when too wide. */
    void drawText (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text) const;

    /** The text's widths: preferred at the font's height and min and max at the scaled heights, each
        rounded up; a text without width leaves the range as it was. */
    void measure (const juce::String& text, SizeRange& range) const;

    /** Measures the text through the look-and-feel when it offers styled text, else with measure. */
    void measureWithLookAndFeel (const juce::String& text, SizeRange& range) const;
    /** Draws the text through the look-and-feel when it offers styled text, else with drawText. */
    void drawWithLookAndFeel (juce::Graphics& g, const juce::Rectangle<int>& area,
                              const juce::String& text) const;

    /** The process-wide default style; none until one is installed. */
    static Style* getDefaultStyle() noexcept;
    /** Installs the process-wide default style; the caller keeps it alive while it is installed. The one
        held before is neither deleted nor told. */
    static void setDefaultStyle (Style* newDefault) noexcept;

    /** The style a presentation falls back on at the top of its surfaces: the installed default style, or
        a built-in default-constructed style while none is installed, so painting always has a style. */
    static const Style& getFallbackStyle();

private:
    juce::Font font;
    ScaleRange scaleRange{0.666f, 1.333f};
    juce::Colour colour{juce::Colours::black};
    juce::Justification justification{juce::Justification::left};
    bool firstFlag = false;
    bool secondFlag = false;
    juce::LookAndFeel* lookAndFeel = nullptr;
};

/** The two styled-text operations a look-and-feel may offer (mixed into a juce::LookAndFeel subclass, as
    JUCE's own LookAndFeelMethods are). A look-and-feel without them gets the style's own measuring and
    drawing. Message thread. */
class StyledTextLookAndFeelMethods
{
public:
    virtual ~StyledTextLookAndFeelMethods() = default;

    /** Fills the range with the text's width range in the style. Message thread. */
    virtual void measureStyledText (SizeRange& range, const juce::String& text, const Style& style) = 0;

    /** Draws the text in the area in the style. Message thread. */
    virtual void drawStyledText (juce::Graphics& g, const juce::Rectangle<int>& area,
                                 const juce::String& text, const Style& style) = 0;
};

} // namespace lube
