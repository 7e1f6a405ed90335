/*
 * Turns a skin node's style into what a bar button shows. TouchbarButtonLook::read copies colours
 * and loads icons without touching a button, so applyTo has to follow before a change is seen.
 */
#include "skin/touchbar/TouchbarLook.h"

#include "skin/layout/SkinSource.h"
#include "skin/style/LayoutComponentStyle.h"

namespace maquillage
{

namespace
{
    // 36 pixels across 18 points gives two pixels per point.
    constexpr int kIconPixels = 36;
    constexpr float kIconPoints = 18.0f;
} // namespace

headless::Picture loadTouchbarIcon (SkinSource* source, const juce::String& path)
{
    if (path.isEmpty())
        return {};

    juce::Image image;

    if (!path.contains (".svg") && source != nullptr)
        image = source->loadImage (path, -1);

    if (!image.isValid())
    {
        // Starts cleared, so a path that yields no drawing gives a transparent icon rather than
        // none.
        image = juce::Image (juce::Image::ARGB, kIconPixels, kIconPixels, true);

        if (auto drawing = source != nullptr ? source->loadDrawable (path) : nullptr)
        {
            juce::Graphics g (image);
            // Scales to fit and keeps proportions: a 72 by 36 drawing becomes 36 by 18, with 9
            // empty pixels above and below.
            drawing->drawWithin (g,
                                 juce::Rectangle<float> (0.0f, 0.0f, (float)kIconPixels, (float)kIconPixels),
                                 juce::RectanglePlacement::centred, 1.0f);
        }
    }

    // The size in points is fixed whatever the pixels: a 64 by 64 image is also shown at 18 by 18.
    return {image, kIconPoints, kIconPoints};
}

void TouchbarButtonLook::read (const LayoutComponentStyle& style, SkinSource* source)
{
    normalColor = style.backgroundColor.getColour();
    activeColor = style.backgroundColorActive.getColour();
    normalTextColor = style.color.getColour();
    activeTextColor = style.colorActive.getColour();
    normalIcon = {};
    activeIcon = {};
    normalIcon = loadTouchbarIcon (source, style.backgroundImage.getValue());
    activeIcon = loadTouchbarIcon (source, style.backgroundImageActive.getValue());
}

void TouchbarButtonLook::applyTo (headless::Button& button, bool on) const
{
    button.bezelColor = on ? activeColor : normalColor;
    button.setTitleTextColor (on ? activeTextColor : normalTextColor);
    button.image = on ? activeIcon : normalIcon;
    button.state = on;
    button.setNeedsDisplay();
}

} // namespace maquillage
