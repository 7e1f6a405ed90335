#pragma once

#include "video/sources/VideoDriverBase.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTexture.h>

#include <atomic>

namespace video
{

/** base + "_randomseed_" + a random number, drawn again until Ogre's texture manager has no resource of
    that name. Render thread. */
juce::String makeUniqueTextureName (const juce::String& base);

/** The video driver on Ogre: one manual 32-bit texture, written with pictures or a fill colour. */
class VideoDriver : public VideoDriverBase
{
public:
    /** A driver without a texture. Render thread. */
    VideoDriver();

    /** Removes the texture through the texture manager. Render thread. */
    ~VideoDriver() override;

    /** Removes the old texture, makes a static write-only A8R8G8B8 one and fills it opaque black. Render
        thread. */
    void createTexture (const juce::String& name, int width, int height) override;

    /** As createTexture, asking Ogre for another format (tests). Render thread. */
    void createTexture (const juce::String& name, int width, int height, Ogre::PixelFormat requested);

    /** Blits width x height pixels from pixels, or one opaque black pixel over the whole texture when
        there are none or fewer than width x height x 4 bytes. Render thread. */
    void createUnfilledTexture (const juce::String& name, int width, int height) override;

    void showFrame (const void* pixels, int byteSize) override;

    /** Textures made or written by every driver of the process so far (a creation, a picture, a
        colour each count one): what the render thread spent on uploads. Any thread. */
    static int getTextureWrites() noexcept { return textureWrites.load (std::memory_order_relaxed); }

    /** Counts a texture made or written outside a driver (the sources' own textures). Any thread. */
    static void noteTextureWrite() noexcept { textureWrites.fetch_add (1, std::memory_order_relaxed); }

    /** Fills with the colour unless the texture holds that fill already; only the 24- and 32-bit RGB
        formats are filled. Render thread. */
    void fillColour (int red, int green, int blue, int alpha) override;

    /** AV_PIX_FMT_BGRA. Any thread. */
    int getPixelFormat() const override;

    /** Ogre's element size of the texture's format. Render thread. */
    int getBytesPerPixel() const override { return bytesPerPixel; }

    /** The free function of the same name. Render thread. */
    juce::String makeUniqueTextureName (const juce::String& base) const override;

    /** The current texture's name (empty when none). Render thread. */
    const juce::String& getTextureName() const noexcept { return textureName; }

    /** The texture, or null. Render thread. */
    const Ogre::TexturePtr& getTexture() const noexcept { return texture; }

    /** The texture's Ogre pixel format. Render thread. */
    Ogre::PixelFormat getTexturePixelFormat() const noexcept { return texturePixelFormat; }

    /** Times the pixel buffer was locked for a fill (tests). Render thread. */
    int getFillLocks() const noexcept { return fillLocks; }

    /** Drivers alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    void makeTexture (const juce::String& name, int width, int height, Ogre::PixelFormat requested);
    void removeTexture();
    const Ogre::HardwarePixelBufferSharedPtr& takePixelBuffer();

    juce::String textureName;
    int width = 0, height = 0;
    Ogre::PixelFormat texturePixelFormat = Ogre::PF_A8R8G8B8;
    int bytesPerPixel = 4;
    Ogre::TexturePtr texture;
    Ogre::HardwarePixelBufferSharedPtr pixelBuffer;
    bool filled = false;
    int fillRed = 0, fillGreen = 0, fillBlue = 0, fillAlpha = 0;
    int fillLocks = 0;

    static std::atomic<int> instanceCount;
    static std::atomic<int> textureWrites;
};

} // namespace video
