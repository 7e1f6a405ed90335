/*
 * Draws random pictures on a generator thread and uploads them on the render thread. The generator
 * fills the back buffer without a lock, then swaps it to the front under swapMutex; update holds
 * the same mutex while uploading, so a picture in transfer is never drawn over. load stops the
 * generator before it rebuilds the buffers and starts it again last.
 */
#include "video/sources/SourceNoise.h"

#include "video/sources/SourceTextures.h"
#include "video/sources/VideoDriver.h"

namespace video
{

namespace
{

    constexpr int kNoisePeriodMs = 40;

} // namespace

SourceNoise::SourceNoise() : juce::Thread ("video::SourceNoise"), random (std::random_device{}()) {}

SourceNoise::~SourceNoise()
{
    SourceTextures::remove (texture, textureName);
    // The generator never touches the texture but does write the buffers, which are destroyed
    // before the Thread base, so it must have ended here.
    stopGenerator();
}

void SourceNoise::stopGenerator()
{
    signalThreadShouldExit();
    // Ends the pause in run at once instead of letting it last its full period.
    notify();
    waitForThreadToExit (-1);
}

bool SourceNoise::setWidth (int w)
{
    width = w;
    return true;
}

bool SourceNoise::setHeight (int h)
{
    height = h;
    return true;
}

bool SourceNoise::load (const juce::String& newPath)
{
    stopGenerator();
    SourceTextures::remove (texture, textureName);
    // The match is exact and case-sensitive: "noise:Color" gives greyscale.
    mode = newPath == "noise:color" ? colour : newPath == "noise:fillcolor" ? fillColour : greyscale;
    if (width <= 0 || height <= 0)
        return false;

    // Two noise sources of one path must not share a texture name.
    textureName = makeUniqueTextureName (newPath);
    // Widened before multiplying, so large sizes do not overflow int; 640 x 480 gives 1,228,800
    // bytes.
    const auto bytes = static_cast<size_t> (width) * static_cast<size_t> (height) * 4;
    for (size_t i = 0; i < 2; ++i)
    {
        buffers[i].assign (bytes, 0);
        images[i].loadDynamicImage (buffers[i].data(), static_cast<Ogre::uint32> (width),
                                    static_cast<Ogre::uint32> (height), 1, Ogre::PF_A8R8G8B8, false);
    }
    front = 0;
    texture = SourceTextures::createFrom (textureName, images[front]);
    if (!texture)
        return false;
    generated = 0;
    startThread();
    return true;
}

void SourceNoise::run()
{
    while (!threadShouldExit())
    {
        generateNoise();
        // The pause follows the drawing, so a full cycle takes longer than the period.
        wait (kNoisePeriodMs);
    }
}

void SourceNoise::generateNoise()
{
    const auto draw = [this] { return static_cast<std::uint8_t> (random() % 255); };
    // Reading front needs no lock here: while the generator runs, nothing else changes it.
    auto& back = buffers[1 - front];
    auto* pixel = back.data();
    auto* const end = pixel + back.size();
    switch (mode)
    {
    case colour:
        for (; pixel < end; pixel += 4)
        {
            pixel[0] = draw();
            pixel[1] = draw();
            pixel[2] = draw();
            pixel[3] = 255;
        }
        break;
    case fillColour:
    {
        // One draw per channel serves the whole picture, alpha included.
        const auto first = draw(), second = draw(), third = draw(), fourth = draw();
        for (; pixel < end; pixel += 4)
        {
            pixel[0] = fourth;
            pixel[1] = third;
            pixel[2] = second;
            pixel[3] = first;
        }
        break;
    }
    case greyscale:
        for (; pixel < end; pixel += 4)
        {
            const auto r = draw();
            // Alpha takes the grey value too, whereas colour mode keeps it at 255.
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = r;
        }
        break;
    }
    {
        const std::lock_guard<std::mutex> hold (swapMutex);
        front = 1 - front;
    }
    generated.fetch_add (1);
}

bool SourceNoise::update (bool)
{
    const std::lock_guard<std::mutex> hold (swapMutex);
    SourceTextures::upload (texture, images[front]);
    return true;
}

std::vector<std::uint8_t> SourceNoise::copyFrontPicture() const
{
    const std::lock_guard<std::mutex> hold (swapMutex);
    return buffers[front];
}

} // namespace video
