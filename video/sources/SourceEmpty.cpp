/*
 * Keeps one flat colour in a small pixel buffer and copies it to a texture. setParameter stores
 * four rounded channel values, and load builds buffer, image and texture; both end in fill, which
 * repaints the buffer and uploads it. A colour set before load is kept in the members and appears
 * once load runs.
 */
#include "video/sources/SourceEmpty.h"

#include "video/sources/SourceTextures.h"
#include "video/core/VideoTextureManager.h"

#include <cmath>
#include <limits>

namespace video
{

int SourceEmpty::runningNumber = 0;

namespace
{

    // A colour value rounded to the nearest integer (ties to even), never undefined: not-a-number gives 0
    // and values beyond the integer range are clamped first.
    int colourValue (double value)
    {
        if (!std::isfinite (value))
            return std::isnan (value)
                       ? 0
                       : (value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min());
        const auto rounded = std::nearbyint (value);
        return static_cast<int> (juce::jlimit (static_cast<double> (std::numeric_limits<int>::min()),
                                               static_cast<double> (std::numeric_limits<int>::max()),
                                               rounded));
    }

} // namespace

SourceEmpty::SourceEmpty() = default;

SourceEmpty::~SourceEmpty()
{
    SourceTextures::remove (texture, textureName);
}

bool SourceEmpty::load (const juce::String&)
{
    SourceTextures::remove (texture, textureName);
    textureName = "SourceEmpty" + juce::String (runningNumber++);
    pixelBuffer.assign (static_cast<size_t> (kWidth * kHeight * 4), 0);
    // The image lies over pixelBuffer without owning it (the final false), so whatever fill writes
    // there is what upload reads. Reallocating the vector would leave the image pointing at freed
    // memory.
    image.loadDynamicImage (pixelBuffer.data(), kWidth, kHeight, 1, Ogre::PF_A8R8G8B8, false);
    texture = SourceTextures::createFrom (textureName, image);
    fill();
    return texture != nullptr;
}

bool SourceEmpty::setParameter (const juce::String& name, double first, double second, double third,
                                double fourth)
{
    if (name != "color")
        return false;
    a = colourValue (first);
    b = colourValue (second);
    c = colourValue (third);
    d = colourValue (fourth);
    fill();
    return true;
}

void SourceEmpty::fill()
{
    // No buffer exists before the first load.
    if (pixelBuffer.empty())
        return;
    // Only the low eight bits survive: 256 becomes 0, -1 becomes 255, and infinity, clamped to the
    // largest int, also ends as 255.
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t> (b & 0xff), static_cast<std::uint8_t> (c & 0xff),
                                   static_cast<std::uint8_t> (d & 0xff),
                                   static_cast<std::uint8_t> (a & 0xff)};
    for (size_t i = 0; i < pixelBuffer.size(); i += 4)
        std::memcpy (pixelBuffer.data() + i, pixel, 4);
    SourceTextures::upload (texture, image);
}

} // namespace video
