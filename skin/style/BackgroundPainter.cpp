#include "skin/style/BackgroundPainter.h"

#include "skin/layout/SkinSource.h"
#include "skin/style/LayoutComponentStyle.h"

namespace maquillage
{

namespace
{
    juce::Image loadSkinImage (const juce::String& name, SkinSource* source)
    {
        if (source == nullptr || name.isEmpty())
            return {};

        return source->loadImage (name, source->getCurrentSkinIndex());
    }
} // namespace

juce::RectanglePlacement placementOfAlignment (int code, bool resize)
{
    using P = juce::RectanglePlacement;
    static const int flags[] = {P::xLeft | P::yTop,  P::xLeft | P::yMid,  P::xLeft | P::yBottom,
                                P::xRight | P::yTop, P::xRight | P::yMid, P::xRight | P::yBottom,
                                P::xMid | P::yTop,   P::xMid | P::yMid,   P::xMid | P::yBottom};
    if (code == 9)
        return P::stretchToFit;

    const auto where = juce::isPositiveAndBelow (code, 9) ? flags[code] : static_cast<int> (P::centred);
    return resize ? P (where) : P (where | P::doNotResize);
}

void BackgroundPainter::applyStyle (const LayoutComponentStyle& style, SkinSource* source)
{
    if (style.backgroundColor.isSet())
        colour = style.backgroundColor;
    if (style.backgroundColorActive.isSet())
        activeColour = style.backgroundColorActive;

    if (style.backgroundImage.isSet() || style.backgroundImageActive.isSet())
    {
        normalImage = loadSkinImage (style.backgroundImage.getValue(), source);
        activeImage = loadSkinImage (style.backgroundImageActive.getValue(), source);
    }

    imagePlacement = placementOfAlignment (style.backgroundAlign.getValue(), false);
}

void BackgroundPainter::setImages (const juce::String& normal, const juce::String& activeName,
                                   const juce::String& over, const juce::String& activeOver,
                                   SkinSource* source)
{
    normalImage = loadSkinImage (normal, source);
    activeImage = loadSkinImage (activeName, source);
    overImage = loadSkinImage (over, source);
    activeOverImage = loadSkinImage (activeOver, source);
    imagePlacement =
        juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);
}

bool BackgroundPainter::setImageByName (const juce::String& name, SkinSource* source)
{
    const auto image = loadSkinImage (name, source);
    if (image == normalImage)
        return false;

    normalImage = image;
    return true;
}

juce::Colour BackgroundPainter::getCurrentColour() const noexcept
{
    if (active && activeColour.isSet())
        return activeColour.getColour();

    return colour.isSet() ? colour.getColour() : juce::Colours::transparentBlack;
}

juce::Image BackgroundPainter::getCurrentImage() const
{
    if (mouseOver)
    {
        if (active && activeOverImage.isValid())
            return activeOverImage;
        if (overImage.isValid())
            return overImage;
        return normalImage;
    }

    return active && activeImage.isValid() ? activeImage : normalImage;
}

float BackgroundPainter::getImageAspectRatio() const
{
    const auto image = getCurrentImage();
    return image.isValid() ? static_cast<float> (image.getWidth()) / static_cast<float> (image.getHeight())
                           : 0.0f;
}

void BackgroundPainter::paint (juce::Graphics& g) const
{
    if (area.isEmpty())
        return;

    if (const auto fill = getCurrentColour(); !fill.isTransparent())
    {
        g.setColour (fill);
        g.fillRect (area);
    }

    if (const auto image = getCurrentImage(); image.isValid())
    {
        // A disabled painter draws its image at half opacity.
        g.setOpacity (opacity * (enabled ? 1.0f : 0.5f));
        g.drawImage (image, area.toFloat(), imagePlacement);
        g.setOpacity (1.0f);
    }

    const auto& overlay = active && activeOverlayColour.isSet() ? activeOverlayColour : overlayColour;
    if (overlay.isSet())
    {
        g.setColour (overlay.getColour());
        g.fillRect (area);
    }
}

void ButtonPainter::applyStyle (const LayoutComponentStyle& style, SkinSource* source)
{
    setImages (style.buttonNormal.getValue(), style.buttonDown.getValue(), style.buttonOver.getValue(),
               style.buttonDownOver.getValue(), source);
    imagePlacement = style.buttonStretchImage.getValue() ? juce::RectanglePlacement::stretchToFit
                                                         : juce::RectanglePlacement::centred;
}

} // namespace maquillage
