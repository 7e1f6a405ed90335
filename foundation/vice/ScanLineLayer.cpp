/*
 * Draws the lines once into a transparent image of the component's size, so that a repaint only
 * copies it. Resizing replaces the image, and painting builds one only when none exists.
 */
#include "foundation/vice/ScanLineLayer.h"

namespace vice
{

ScanLineLayer::ScanLineLayer (const juce::String& name, bool horizontalLines, juce::Colour lineColour,
                              float lineOpacity)
    : juce::Component (name), horizontal (horizontalLines), opacity (lineOpacity), colour (lineColour)
{
    setInterceptsMouseClicks (false, false);
}

void ScanLineLayer::buildImage (int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        image = {};
        return;
    }

    // Direction, colour and opacity are fixed at construction, so only a new size can make the
    // image stale.
    if (image.isValid() && image.getWidth() == width && image.getHeight() == height)
        return;

    image = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setColour (colour.withMultipliedAlpha (opacity));
    if (horizontal)
        for (int y = 0; y < height; y += 2)
            g.fillRect (0, y, width, 1);
    else
        for (int x = 0; x < width; x += 2)
            g.fillRect (x, 0, 1, height);
}

void ScanLineLayer::resized()
{
    buildImage (getWidth(), getHeight());
}

void ScanLineLayer::paint (juce::Graphics& g)
{
    // The clip's right and bottom edges serve as the size, so the image covers the painted area
    // from the origin.
    if (image.isNull())
    {
        const auto clip = g.getClipBounds();
        buildImage (clip.getRight(), clip.getBottom());
    }

    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

} // namespace vice
