#pragma once

#include "video/sources/Source.h"

#include <OGRE/OgreImage.h>
#include <OGRE/OgreTexture.h>

#include <array>
#include <mutex>
#include <random>
#include <vector>

namespace video
{

/** Generated noise: a thread of its own redraws the picture every 40 ms into a back buffer, swapped with
    the front one under a short lock; the render thread uploads the front one. */
class SourceNoise : public Source, private juce::Thread
{
public:
    /** The generator's modes. */
    enum Mode
    {
        colour = 0,
        fillColour = 1,
        greyscale = 2
    };

    /** A 640 x 480 noise source, not running. Render thread. */
    SourceNoise();

    /** Removes the texture, then stops the generator (waiting for it) before the buffers go. Render
        thread. */
    ~SourceNoise() override;

    juce::String getTypeName() const override { return "SourceNoise"; }

    /** Picks the mode from the path ("noise:color", "noise:fillcolor", anything else greyscale), makes the
        texture and starts the generator. Render thread. */
    bool load (const juce::String& path) override;

    juce::String getTextureName() const override { return textureName; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }

    /** Stores the size used by the next load. Render thread. */
    bool setWidth (int w) override;
    bool setHeight (int h) override;

    /** Uploads the latest generated picture; true. Render thread. */
    bool update (bool force) override;

    /** The mode the last load picked. Render thread. */
    Mode getMode() const noexcept { return mode; }

    /** Writes one picture into the back buffer and swaps it to the front. Generator thread (or a test). */
    void generateNoise();

    /** Passes of the generator since load. Any thread. */
    int getGeneratedCount() const noexcept { return generated.load(); }

    /** A copy of the front picture's bytes (tests). Any thread. */
    std::vector<std::uint8_t> copyFrontPicture() const;

    /** Whether the generator runs. Any thread. */
    bool isGenerating() const { return isThreadRunning(); }

    /** Stops the generator thread, waiting for its pass to end; the next load starts it again. Render
        thread. */
    void stopGenerator();

private:
    void run() override;

    juce::String textureName;
    std::array<Ogre::Image, 2> images;                // laid over the two buffers
    std::array<std::vector<std::uint8_t>, 2> buffers; // the one not in front belongs to the generator
    Ogre::TexturePtr texture;
    mutable std::mutex swapMutex; // the swap, and every read of the front buffer
    size_t front = 0;             // written by the generator under swapMutex
    Mode mode = fillColour;
    int width = 640, height = 480;
    std::minstd_rand random;
    std::atomic<int> generated{0};
};

} // namespace video
