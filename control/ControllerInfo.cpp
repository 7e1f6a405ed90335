/*
 * Holds a record's texts and icon so that an icon, once stored, is 64 by 64 ARGB: setIcon is the
 * one way an image gets in, and it goes through normalise. The default icon lives in one static
 * image that registerDefaultIcon fills and fillDefaults reads, so registering has to come first.
 */
#include "control/ControllerInfo.h"

#include "control/IconDecoder.h"

namespace control
{

namespace
{
    constexpr int iconSide = 64;

    const char* const propertyNames[] = {"Model",    "Manufacturer", "Version", "Publisher",
                                         "PCDevice", "MacDevice",    "HiRes"};

    // Null until registerDefaultIcon has run; setIcon ignores a null image, so fillDefaults then
    // leaves the record without an icon.
    juce::Image& defaultIcon()
    {
        static juce::Image image;
        return image;
    }

    bool isProperty (int index) noexcept
    {
        return index >= 0 && index < 7;
    }

    juce::Image transparentSquare (int side)
    {
        return juce::Image (juce::Image::ARGB, side, side, true);
    }

    // Draws the area at its own size, so nothing is scaled here; pixels of the target outside it
    // stay as they were.
    void copyInto (juce::Image& target, int x, int y, const juce::Image& source, juce::Rectangle<int> area)
    {
        juce::Graphics g (target);
        g.drawImage (source, x, y, area.getWidth(), area.getHeight(), area.getX(), area.getY(),
                     area.getWidth(), area.getHeight());
    }
} // namespace

ControllerInfo::ControllerInfo (const ControllerInfo* other)
{
    if (other != nullptr)
        *this = *other;
}

ControllerInfo::ControllerInfo (const ControllerInfo& other)
{
    *this = other;
}

ControllerInfo& ControllerInfo::operator= (const ControllerInfo& other)
{
    // Without this test a self-assignment would lose the icon, which is cleared before it is read
    // from other.
    if (this != &other)
    {
        for (int i = 0; i < 7; ++i)
            properties[i] = other.properties[i];

        // setIcon ignores a null image, so without clearing first a copy of a record without an
        // icon would keep the old one.
        icon = {};
        setIcon (other.icon);
    }

    return *this;
}

juce::String ControllerInfo::getPropertyName (int index)
{
    return isProperty (index) ? propertyNames[index] : "";
}

juce::String ControllerInfo::getPropertyValue (int index) const
{
    return isProperty (index) ? properties[index] : juce::String();
}

void ControllerInfo::setPropertyValue (int index, const juce::String& text)
{
    if (isProperty (index))
        properties[index] = text;
}

juce::Image ControllerInfo::normalise (const juce::Image& image)
{
    if (!image.isValid())
        return {};

    const auto w = image.getWidth();
    const auto h = image.getHeight();

    // An image that is already ARGB comes back sharing its pixels, so drawing into the result
    // would change the source too.
    if (w == iconSide && h == iconSide)
        return image.convertedToFormat (juce::Image::ARGB);

    auto result = transparentSquare (iconSide);

    if (w <= iconSide && h <= iconSide)
    {
        // A 32 × 20 image lands at (16, 22); an odd remainder puts the extra transparent column or
        // row at the right or bottom.
        copyInto (result, (iconSide - w) / 2, (iconSide - h) / 2, image, image.getBounds());
    }
    else if (w > iconSide && h > iconSide)
    {
        // The middle square is cut out before scaling, which keeps the proportions: 200 × 100
        // gives the 100 × 100 square from x = 50.
        const auto m = juce::jmin (w, h);
        auto square = transparentSquare (m);
        copyInto (square, 0, 0, image, {(w - m) / 2, (h - m) / 2, m, m});
        result = square.rescaled (iconSide, iconSide, juce::Graphics::mediumResamplingQuality);
    }
    else if (w > iconSide)
    {
        // Only the width is cut: 100 × 40 gives the 64 columns from x = 18, placed at y = 12.
        copyInto (result, 0, (iconSide - h) / 2, image, {(w - iconSide) / 2, 0, iconSide, h});
    }
    else
    {
        copyInto (result, (iconSide - w) / 2, 0, image, {0, (h - iconSide) / 2, w, iconSide});
    }

    return result;
}

void ControllerInfo::setIcon (const juce::Image& image)
{
    if (image.isValid())
        icon = normalise (image);
}

void ControllerInfo::fillDefaults()
{
    // PCDevice and MacDevice are not listed and stay empty.
    const std::pair<int, const char*> defaults[] = {{model, "Model"},
                                                    {manufacturer, "Manufacturer"},
                                                    {version, "0.0"},
                                                    {publisher, "Publisher"},
                                                    {hiRes, "off"}};

    for (const auto& [index, text] : defaults)
        if (properties[index].isEmpty())
            properties[index] = text;

    if (!icon.isValid())
        setIcon (defaultIcon());
}

void ControllerInfo::registerDefaultIcon (const void* pngData, size_t size)
{
    defaultIcon() = normalise (IconDecoder::decode (pngData, size));
}

} // namespace control
