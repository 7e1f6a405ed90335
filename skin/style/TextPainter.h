#pragma once

#include "skin/style/LayoutColor.h"
#include "skin/style/LayoutInt.h"
#include "skin/style/LayoutPlacement.h"
#include "skin/style/LayoutPosition.h"
#include "skin/style/LayoutString.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace maquillage
{

class LayoutComponentStyle;
class SkinSource;

/** Paints a widget's text and icon from its style: font, colours by state, alignment, padding, overflow
    (cut, ellipsis or a marquee that scrolls the text on its own 20 ms timer) and case; placeholders in
    double braces are filled from the widget's arguments. A value member of its widget. Message thread. */
class TextPainter : public juce::Timer
{
public:
    TextPainter();
    ~TextPainter() override = default;

    /** The component repainted when the marquee moves. */
    void setOwner (juce::Component* newOwner) noexcept { owner = newOwner; }

    /** Takes the text part of a style (the source is not used); widgets set the text again afterwards. */
    virtual void applyStyle (const LayoutComponentStyle& style, SkinSource* source = nullptr);

    /** Sets the text (placeholders filled from the arguments), measures it and restarts the marquee; without
        force an equal text changes nothing. */
    void setText (const juce::String& newText, bool force);

    /** The displayed text, before its case transform. */
    const juce::String& getText() const noexcept { return text; }

    /** Replaces the arguments and fills the text's placeholders again; true when the text changed. */
    bool setTemplateArguments (const juce::StringPairArray& arguments);

    bool hasTemplateKeys() const noexcept { return !templateKeys.isEmpty(); }
    const juce::StringArray& getTemplateKeys() const noexcept { return templateKeys; }

    /** The text's width at the style's font height, -1 without one. */
    int getMeasuredWidth() const noexcept { return measuredWidth; }

    /** The text's width in the font it is painted in (widgets that size themselves to their text). */
    int getTextWidth() const;

    void setSize (int newWidth, int newHeight);
    void setState (bool isNowOver, bool isNowActive);
    void setActive (bool isNowActive);
    void setDisabled (bool isNowDisabled);

    /** The icon drawn beside the text (grey when the style asks for "desaturate-icon"). */
    void setIcon (const juce::Image& newIcon);
    /** A copy of the drawable is kept; null removes it. */
    void setIconDrawable (const juce::Drawable* drawable);

    /** Draws the icon and the text when asked; nothing while the text is empty or unfilled. */
    void paint (juce::Graphics& g, bool drawText, bool drawIcon = true);

    /** The colour of the current state, for direct painting. */
    juce::Colour getCurrentColour() const noexcept;

    /** The font of direct painting. */
    juce::Font getFont() const;

    /** The computed font height (pixels, or the relative unit on the paint area). */
    float getComputedFontHeight() const noexcept;

    /** The case-transformed text. */
    juce::String getTransformedText() const;

    /** The marquee's scroll in pixels. */
    int getScrollOffset() const noexcept { return scrollOffset; }

    /** The widest a marquee's picture may be, in logical pixels: four times the widest display (a text
        longer than that is cut there, and the marquee scrolls over what is left). Message thread. */
    static int getMaximumMarqueeWidth();

    /** The clock read in milliseconds (the system's millisecond counter unless a test gives another). */
    void setClock (std::function<double()> now) { clock = std::move (now); }

    /** One marquee step (the timer's callback). */
    void timerCallback() override;

    /** The capitalised form: the first character and every one after a space upper-cased. */
    static juce::String capitalise (const juce::String& text);

private:
    void renderMarquee();
    void testScrolling();
    void startScrolling();
    void deriveRate();
    double currentPhase() const;
    bool marqueeIsWider() const;
    void invalidateMarquee();
    float displayScale() const;
    void drawMarquee (juce::Graphics& g) const;

    juce::Component* owner = nullptr;
    int width = 0, height = 0;
    bool resolved = true;
    juce::String templateText, text;
    bool mouseOver = false, active = false, disabled = false;
    int paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    int measuredWidth = 0;
    LayoutColor colour, overColour, disabledColour, activeColour, activeOverColour, activeDisabledColour;
    LayoutString fontFamily;
    LayoutPosition fontHeight;
    LayoutInt fontStyle;
    LayoutPlacement textAlign;
    LayoutInt textElipsis{1}, textTransform;
    std::unique_ptr<juce::Font> font;
    std::unique_ptr<juce::Image> marqueeImage;
    double scrollStart = 0.0, scrollPhase = 0.0, scrollRate = 0.0;
    int scrollOffset = 0;
    double pauseTime = 0.0, scrollSpeed = 40.0;
    juce::Image icon;
    bool desaturateIcon = false;
    std::unique_ptr<juce::Drawable> iconDrawable;
    bool rebuildPending = false;
    juce::StringArray templateKeys;
    juce::StringPairArray templateArguments{true};
    std::function<double()> clock;
    float renderedScale = 1.0f;
};

} // namespace maquillage
