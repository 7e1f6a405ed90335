/*
 * Paints styled text with an optional icon, and can scroll the text as a marquee when the ellipsis
 * mode is 2. In that mode, changes of text, size or state mark the marquee image stale, and the
 * next paint renders it again before drawing. The scroll position is computed from the clock,
 * scrollStart, scrollPhase and scrollRate, which deriveRate renews together so that the text does
 * not jump. Lengths are logical pixels, except inside the marquee image, which is larger by
 * renderedScale.
 */
#include "skin/style/TextPainter.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/TemplatedString.h"
#include "skin/style/LayoutComponentStyle.h"

#include <cmath>

namespace maquillage
{
namespace
{
    // Icons larger than their area are shrunk; smaller ones keep their size.
    constexpr int kIconPlacement =
        juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
    constexpr double kMarqueePauseMs = 1500.0;
    constexpr int kMarqueeStepMs = 20;
} // namespace

// All marquee times are milliseconds read through this one function.
TextPainter::TextPainter() : clock ([] { return juce::Time::getMillisecondCounterHiRes(); }) {}

// Call this before setIcon and setText: setIcon reads desaturateIcon when the icon is given, and
// setText measures with the font height and style stored here.
void TextPainter::applyStyle (const LayoutComponentStyle& style, SkinSource*)
{
    colour = style.color;
    overColour = style.colorOver;
    disabledColour = style.colorDisabled;
    activeColour = style.colorActive;
    activeOverColour = style.colorActiveOver;
    activeDisabledColour = style.colorActiveDisabled;
    textAlign = style.textAlign;
    textElipsis = style.textElipsis;
    textTransform = style.textTransform;
    fontFamily = style.fontFamily;
    fontHeight = style.fontHeight;
    fontStyle = style.fontStyle;
    desaturateIcon = style.effect.toString() == "desaturate-icon";

    // A relative height is known only with the size: the family font is made from the size at hand, and
    // again at every size change.
    if (fontFamily.isSet() && fontFamily.getValue().isNotEmpty())
        font = std::make_unique<juce::Font> (fontFamily.getValue(), getComputedFontHeight(),
                                             fontStyle.getValue());

    paddingTop = style.paddingTop.getValue();
    paddingBottom = style.paddingBottom.getValue();
    paddingLeft = style.paddingLeft.getValue();
    paddingRight = style.paddingRight.getValue();
}

// Any height not in pixels is a percentage of the painter's width or height: 50 with a height of
// 30 gives 15. The 64-bit product keeps a large value from overflowing int.
float TextPainter::getComputedFontHeight() const noexcept
{
    const auto value = fontHeight.getValue();

    if (fontHeight.getUnit() == LayoutPosition::unitPixels)
        return (float)value;

    if (fontHeight.getUnit() == LayoutPosition::unitOwnOther && !fontHeight.isRelativeToHeight())
        return (float)((juce::int64)value * width) / 100.0f;

    return (float)((juce::int64)value * height) / 100.0f;
}

// Only a space starts a new word, and other letters stay as they are: "foo-bar bAZ" becomes
// "Foo-bar BAZ".
juce::String TextPainter::capitalise (const juce::String& source)
{
    juce::String result;
    result.preallocateBytes (source.getNumBytesAsUTF8());
    bool startOfWord = true;

    for (auto p = source.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        result += startOfWord ? juce::CharacterFunctions::toUpperCase (c) : c;
        startOfWord = c == ' ';
    }

    return result;
}

// Applied on each use and never stored, so text keeps its own case for the comparison in setText.
juce::String TextPainter::getTransformedText() const
{
    switch (textTransform.getValue())
    {
    case 1:
        return capitalise (text);
    case 2:
        return text.toUpperCase();
    case 3:
        return text.toLowerCase();
    default:
        return text;
    }
}

// Compares newText with the expanded text, not with the template, so an unforced call giving the
// same template again usually runs in full. The order matters: the template is expanded before the
// text is measured, and measured before the marquee is set up.
void TextPainter::setText (const juce::String& newText, bool force)
{
    if (!force && newText == text)
        return;

    text = newText;
    templateKeys.clear();

    if (extractTemplateKeys (newText, templateKeys))
    {
        // The unexpanded source is kept so that later arguments can be filled into it again.
        templateText = newText;
        text = expandTemplateArguments (templateText, templateArguments);
    }
    else
    {
        // newText may refer to templateText itself, as setTemplateArguments passes it, so newText
        // must not be read after this.
        templateText.clear();
    }

    // -1 means not measured; renderMarquee then falls back to the painter's width.
    measuredWidth = -1;

    if (fontHeight.isSet())
        measuredWidth = LayoutManager::getTextWidth (getTransformedText(), (int)getComputedFontHeight(),
                                                     fontStyle.getValue());

    bool scrolling = false;

    if (textElipsis.getValue() == 2)
    {
        invalidateMarquee();
        scrollOffset = 0;
        deriveRate();

        // The image still shows the previous text here. The next paint renders the new one, and
        // testScrolling then decides again.
        if (marqueeImage != nullptr && marqueeIsWider())
        {
            startScrolling();
            scrolling = true;
        }
    }

    if (!scrolling)
    {
        pauseTime = clock();
        stopTimer();
    }

    // Text with "{{" or "}}" left in it is not painted, so a placeholder without a value never
    // shows.
    resolved = !text.contains ("{{") && !text.contains ("}}");
}

// The arguments are stored even when no template is set, so a template given later uses them.
// Returns true only when the expanded text changed.
bool TextPainter::setTemplateArguments (const juce::StringPairArray& arguments)
{
    templateArguments = arguments;

    if (templateText.isEmpty())
        return false;

    const auto before = text;
    // Forced, because an expansion that left the template unchanged would make both texts equal
    // and setText would return at once.
    setText (templateText, true);
    return text != before;
}

// Rounded up so that the last partial pixel is not lost: 40.2 gives 41.
int TextPainter::getTextWidth() const
{
    return juce::roundToInt (std::ceil (getFont().getStringWidthFloat (getTransformedText())));
}

void TextPainter::setSize (int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;

    // Stored first, since getComputedFontHeight reads both. A pixel height does not depend on
    // them, so its family font is kept.
    width = newWidth;
    height = newHeight;

    if (fontHeight.isSet() && fontHeight.getUnit() != LayoutPosition::unitPixels && fontFamily.isSet() &&
        fontFamily.getValue().isNotEmpty())
        font = std::make_unique<juce::Font> (fontFamily.getValue(), getComputedFontHeight(),
                                             fontStyle.getValue());

    if (textElipsis.getValue() == 2)
    {
        invalidateMarquee();
        deriveRate();
        testScrolling();
    }
}

// The marquee image has the text colour drawn into it, so a change of state needs a new image. In
// the other modes the colour is chosen at paint time and no repaint is requested here.
void TextPainter::setState (bool isNowOver, bool isNowActive)
{
    const bool changed = isNowOver != mouseOver || isNowActive != active;
    mouseOver = isNowOver;
    active = isNowActive;

    if (changed && textElipsis.getValue() == 2)
    {
        invalidateMarquee();
        deriveRate();
    }
}

void TextPainter::setActive (bool isNowActive)
{
    if (isNowActive == active)
        return;

    active = isNowActive;

    if (textElipsis.getValue() == 2)
        invalidateMarquee();
}

// Unlike setActive, this requests a repaint in every ellipsis mode.
void TextPainter::setDisabled (bool isNowDisabled)
{
    if (isNowDisabled == disabled)
        return;

    disabled = isNowDisabled;
    invalidateMarquee();
}

// Only sets a flag, so several changes before one paint cost a single rendering.
void TextPainter::invalidateMarquee()
{
    rebuildPending = true;

    if (owner != nullptr)
        owner->repaint();
}

void TextPainter::setIcon (const juce::Image& newIcon)
{
    icon = newIcon;

    if (desaturateIcon && icon.isValid())
    {
        // juce::Image shares its pixels between copies; without createCopy the caller's picture
        // would turn grey too.
        icon = icon.createCopy();
        icon.desaturate();
    }
}

void TextPainter::setIconDrawable (const juce::Drawable* drawable)
{
    // The painter owns a copy, so the caller may delete its drawable. Null removes the icon.
    iconDrawable = drawable != nullptr ? drawable->createCopy() : nullptr;
}

// The most specific state wins, and an unset colour falls through to the next test. An active,
// disabled text without an activeDisabledColour takes disabledColour, and if that is unset too,
// the active colours.
juce::Colour TextPainter::getCurrentColour() const noexcept
{
    if (active && disabled && activeDisabledColour.isSet())
        return activeDisabledColour.getColour();

    if (disabled && disabledColour.isSet())
        return disabledColour.getColour();

    if (active && mouseOver && activeOverColour.isSet())
        return activeOverColour.getColour();

    if (active && activeColour.isSet())
        return activeColour.getColour();

    if (mouseOver && overColour.isSet())
        return overColour.getColour();

    return colour.getColour();
}

// The family font comes first, then a default typeface at the styled height, then one as tall as
// the painter.
juce::Font TextPainter::getFont() const
{
    if (font != nullptr)
        return *font;

    if (fontHeight.isSet())
        return juce::Font (getComputedFontHeight(), fontStyle.getValue());

    return juce::Font ((float)height, fontStyle.getValue());
}

// Takes the scale of the display showing the focused component's window, or 1 when nothing has the
// focus.
float TextPainter::displayScale() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr)
        return 1.0f;

    auto* window = focused->getTopLevelComponent();

    if (auto* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds()))
        return (float)display->scale;

    return 1.0f;
}

// Bounds the memory a very long text can claim for its image: with a widest display of 1920 the
// limit is 7680.
int TextPainter::getMaximumMarqueeWidth()
{
    constexpr int kDisplaysWide = 4, kWithoutDisplays = 1920;
    int widest = 0;

    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
        widest = juce::jmax (widest, display.totalArea.getWidth());

    return kDisplaysWide * (widest > 0 ? widest : kWithoutDisplays);
}

bool TextPainter::marqueeIsWider() const
{
    return marqueeImage != nullptr && (float)marqueeImage->getWidth() / renderedScale > (float)width;
}

void TextPainter::renderMarquee()
{
    // Without an image marqueeIsWider is false, so paint does not take the marquee path.
    if (width == 0 || height == 0)
    {
        marqueeImage.reset();
        return;
    }

    renderedScale = displayScale();
    const auto s = renderedScale;
    const auto shownWidth = juce::jmin (juce::jmax (width, measuredWidth), getMaximumMarqueeWidth());
    // The 20 extra image pixels form the gap behind the text. A measured width of 300 at scale 2
    // gives 620 image pixels, or 310 logical ones.
    const auto imageWidth = (int)((float)shownWidth * s + 20.0f);
    const auto imageHeight = (int)((float)height * s);

    if (imageWidth <= 0 || imageHeight <= 0)
    {
        marqueeImage.reset();
        return;
    }

    // An image of the right size is reused, but must be cleared or the new text would be drawn
    // over the old.
    if (marqueeImage == nullptr || marqueeImage->getWidth() != imageWidth ||
        marqueeImage->getHeight() != imageHeight)
        marqueeImage = std::make_unique<juce::Image> (juce::Image::ARGB, imageWidth, imageHeight, true);
    else
        marqueeImage->clear (marqueeImage->getBounds());

    // As direct painting, but a disabled marquee does not look for the active disabled colour.
    auto chosen = colour.getColour();

    if (disabled && disabledColour.isSet())
        chosen = disabledColour.getColour();
    else if (active && mouseOver && activeOverColour.isSet())
        chosen = activeOverColour.getColour();
    else if (active && activeColour.isSet())
        chosen = activeColour.getColour();
    else if (mouseOver && overColour.isSet())
        chosen = overColour.getColour();

    juce::Font marqueeFont ((float)imageHeight, fontStyle.getValue());

    // The image holds scaled pixels, so the font height is multiplied by the same factor.
    if (font != nullptr)
        marqueeFont = font->withHeight (font->getHeight() * s);
    else if (fontHeight.isSet())
        marqueeFont = juce::Font (getComputedFontHeight() * s, fontStyle.getValue());

    juce::Graphics g (*marqueeImage);
    g.setColour (chosen);
    g.setFont (marqueeFont);
    const auto textWidth = measuredWidth == -1 ? width : (int)((float)measuredWidth * s);
    g.drawText (getTransformedText(), 0, 0, textWidth, imageHeight, textAlign.toJustification(), false);

    // The rate follows the image just rendered: derived only before it, a first marquee would never move.
    deriveRate();
    testScrolling();
}

void TextPainter::testScrolling()
{
    if (marqueeIsWider())
    {
        startScrolling();
        return;
    }

    pauseTime = clock();
    stopTimer();
    scrollOffset = 0;
}

// Each call sets scrollStart into the future, and currentPhase holds scrollPhase until then. A
// running timer is not restarted.
void TextPainter::startScrolling()
{
    if (!marqueeIsWider())
    {
        stopTimer();
        return;
    }

    if (!isTimerRunning())
        startTimer (kMarqueeStepMs);

    scrollStart = clock() + kMarqueePauseMs;
}

// The phase is the scrolled fraction of the image's width. At a rate of 0.1 passes per second the
// period is 10000 ms; from phase 0.25, 2000 ms later, it is (2500 + 2000) / 10000 = 0.45. The
// early return also avoids dividing by a zero rate.
double TextPainter::currentPhase() const
{
    const auto now = clock();

    if (scrollStart > now || scrollRate == 0.0)
        return scrollPhase;

    const auto period = 1000.0 / scrollRate;
    const auto phase = std::fmod (scrollPhase * period + (now - scrollStart), period) / period;
    return juce::jlimit (0.0, 1.0, phase);
}

void TextPainter::deriveRate()
{
    if (marqueeImage == nullptr)
        return;

    // Must be read before the three fields change, as it depends on all of them. Storing it with
    // the current time makes the new rate continue from the present position.
    const auto phase = currentPhase();
    scrollStart = clock();
    scrollPhase = phase;
    scrollRate = scrollSpeed / ((double)marqueeImage->getWidth() / renderedScale);
}

void TextPainter::timerCallback()
{
    if (marqueeImage == nullptr)
        return;

    const auto offset = (int)std::lround ((double)marqueeImage->getWidth() / renderedScale * currentPhase());

    // Repaints only when the offset moves by a whole pixel. For a logical width of 300, phase 0.45
    // gives offset 135.
    if (offset != scrollOffset)
    {
        scrollOffset = offset;

        if (owner != nullptr)
            owner->repaint();
    }
}

// Needs a marqueeImage; paint checks that before calling.
void TextPainter::drawMarquee (juce::Graphics& g) const
{
    const auto shownWidth = (float)marqueeImage->getWidth() / renderedScale;
    const auto w = (int)shownWidth, h = (int)((float)marqueeImage->getHeight() / renderedScale);
    const auto imageW = marqueeImage->getWidth(), imageH = marqueeImage->getHeight();
    // Drawn at logical size, so on a display with renderedScale the image's pixels are shown one
    // to one.
    g.drawImage (*marqueeImage, -scrollOffset, 0, w, h, 0, 0, imageW, imageH);

    // The text re-enters from the right after a gap.
    if (shownWidth - (float)scrollOffset < (float)width)
        g.drawImage (*marqueeImage, (int)(shownWidth - (float)scrollOffset), 0, w, h, 0, 0, imageW, imageH);
}

void TextPainter::paint (juce::Graphics& g, bool drawText, bool drawIcon)
{
    // Rendered before anything is drawn, as the choice of the marquee path below depends on the
    // image's width.
    if (rebuildPending)
    {
        rebuildPending = false;
        renderMarquee();
    }

    // An empty or unresolved text hides the icon as well.
    if (text.isEmpty() || !resolved)
        return;

    if (drawIcon && textAlign.getValue() != 0)
    {
        if (icon.isValid())
        {
            // Beside text, the bitmap gets a fixed area at the left: a height of 40 gives 50 x 38
            // at (2, 1). Alone, it may use the whole painter.
            const auto area = drawText ? juce::Rectangle<int> (2, 1, height * 5 / 4, height - 2)
                                       : juce::Rectangle<int> (0, 0, width, height);
            g.drawImageWithin (icon, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                               kIconPlacement);
        }

        if (iconDrawable != nullptr)
        {
            if (!drawText)
            {
                iconDrawable->drawWithin (g, juce::Rectangle<int> (0, 0, width, height).toFloat(),
                                          kIconPlacement, 1.0f);
                return;
            }

            // A square between the vertical paddings: height 40 with 5 above and below gives 30 x
            // 30.
            const auto side = height - paddingTop - paddingBottom;
            iconDrawable->drawWithin (g, juce::Rectangle<int> (paddingLeft, paddingTop, side, side).toFloat(),
                                      kIconPlacement, 1.0f);
        }
    }

    if (!drawText)
        return;

    const auto shown = getTransformedText();
    const auto currentFont = getFont();
    g.setFont (currentFont);
    g.setColour (getCurrentColour());

    const juce::Rectangle<int> box (paddingLeft, paddingTop, width - paddingLeft - paddingRight,
                                    height - paddingTop - paddingBottom);
    const juce::Justification justification (textAlign.toJustification());
    const bool marqueeApplies = textElipsis.getValue() == 2 && marqueeImage != nullptr && marqueeIsWider();

    // Without a styled height the text is fitted into one line, and this comes before the marquee
    // test, so such text never scrolls.
    if (!fontHeight.isSet())
    {
        g.drawFittedText (shown, box, justification, 1);
        return;
    }

    if (textAlign.getValue() == 0)
    {
        // The y argument is the baseline of the first line, so the ascent is added to put the
        // text's top at the padding.
        g.drawMultiLineText (shown, paddingLeft, paddingTop + (int)currentFont.getAscent(),
                             width - paddingLeft - paddingRight + 1, juce::Justification::left, 0.0f);
        return;
    }

    if (marqueeApplies)
    {
        drawMarquee (g);
        return;
    }

    // Wrapping needs room for more than two font heights: at font height 15, a painter 40 high
    // wraps and one 30 high does not.
    if (textAlign.getValue() == 7 && (float)height > 2.0f * getComputedFontHeight())
    {
        juce::AttributedString attributed;
        attributed.append (shown, currentFont, getCurrentColour());
        attributed.setJustification (justification);
        const auto maxWidth = width - paddingLeft - paddingRight + 1;
        const auto maxHeight = height - paddingTop - paddingBottom + 1;
        juce::TextLayout layout;
        layout.createLayout (attributed, (float)maxWidth, (float)maxHeight);

        // Wrapped lines taller than the box would be cut at its top and bottom, and a word wider than the
        // box at both its sides: as many lines as fit are drawn instead, the last one elided at the end, so
        // that the text's start always shows.
        bool fits = layout.getHeight() <= (float)maxHeight;
        for (int i = 0; fits && i < layout.getNumLines(); ++i)
        {
            const auto across = layout.getLine (i).getLineBoundsX();
            fits = across.getStart() >= 0.0f && across.getEnd() <= (float)maxWidth;
        }
        // Only ellipsis mode 1 shortens an overflowing text; the other modes draw the full layout.
        if (fits || textElipsis.getValue() != 1)
        {
            layout.draw (g, juce::Rectangle<int> (paddingLeft, paddingTop, maxWidth, maxHeight).toFloat());
            return;
        }

        // Counts whole lines, at least one: a box 35 high with lines of 15 takes 2. The scale of
        // 1.0 below keeps the letters from being squeezed.
        const int lines = juce::jmax (1, (int)((float)box.getHeight() / currentFont.getHeight()));
        g.drawFittedText (shown, box, justification, lines, 1.0f);
        return;
    }

    g.drawText (shown, box, justification, textElipsis.getValue() == 1);
}

} // namespace maquillage
