#pragma once

#include "skin/tests/support/MemorySkinSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace skin_testing
{

/** A skin source whose images are plain colours made in memory, found by name. */
class ColourImageSkinSource : public MemorySkinSource
{
public:
    explicit ColourImageSkinSource (std::map<juce::String, juce::String> documents = {})
        : MemorySkinSource ("", std::move (documents))
    {
    }

    /** Adds an image of the size in one colour under the name. */
    void addImage (const juce::String& name, int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        images[name] = image;
    }

    juce::Image readImage (const juce::String& path) override
    {
        for (auto& [name, image] : images)
            if (path == name || path.endsWith ("/" + name))
                return image;
        return {};
    }

    std::map<juce::String, juce::Image> images;
};

/** A widget element of the tag with "param" children, each with a name and a value. */
inline std::unique_ptr<juce::XmlElement>
widgetElement (const juce::String& tag, const std::vector<std::pair<juce::String, juce::String>>& params = {})
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    for (auto& [name, value] : params)
    {
        auto* param = element->createNewChildElement ("param");
        param->setAttribute ("name", name);
        param->setAttribute ("value", value);
    }
    return element;
}

/** The colour of the component's pixel, painted as it is shown. */
inline juce::Colour pixelOfWidget (juce::Component& widget, int x, int y)
{
    return widget.createComponentSnapshot (widget.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
}

/** Whether two images have the same size and pixels. */
inline bool sameImagePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** Whether two colours are alike, within a rounding of their channels. */
inline bool coloursAlike (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) < 6 && std::abs (a.getGreen() - b.getGreen()) < 6 &&
           std::abs (a.getBlue() - b.getBlue()) < 6;
}

/** A mouse event of the main mouse source at the position of the widget. */
inline juce::MouseEvent mouseEventAt (juce::Component& widget, juce::Point<float> where)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &widget, &widget, now, where, now, 1, false);
}

} // namespace skin_testing
