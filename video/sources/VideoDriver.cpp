/*
 * Keeps one Ogre texture per driver and writes decoded pictures or a flat colour into it. Making a
 * texture drops the old one first and then reads back the format Ogre granted, on which the later
 * writes depend. Pictures and colours share the cached pixel buffer and the filled flag, which
 * lets a repeated fill of the same colour skip the upload. The process-wide counters use relaxed
 * atomics because they are plain counts that order no other data.
 */
#include "video/sources/VideoDriver.h"

#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreTextureManager.h>

extern "C"
{
#include <libavutil/pixfmt.h>
}

#include <cstdlib>
#include <cstring>

namespace video
{

std::atomic<int> VideoDriver::instanceCount{0};
std::atomic<int> VideoDriver::textureWrites{0};

// The name is checked, not reserved: it stays free until a resource is created under it.
juce::String makeUniqueTextureName (const juce::String& base)
{
    auto& manager = Ogre::TextureManager::getSingleton();
    for (;;)
    {
        const auto name = base + "_randomseed_" + juce::String (std::rand());
        if (!manager.resourceExists (name.toStdString()))
            return name;
    }
}

VideoDriver::VideoDriver()
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

VideoDriver::~VideoDriver()
{
    removeTexture();
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

void VideoDriver::removeTexture()
{
    // The cached buffer belongs to the old texture; if kept, takePixelBuffer would hand it out for
    // the next one.
    pixelBuffer.reset();
    if (texture)
    {
        // Our reference goes before the removal is handed over, so that the render thread's removal is the
        // last one and frees the texture there.
        const auto name = texture->getName();
        texture.reset();
        VideoTextureManager::getInstance().removeTexture (name);
    }
}

void VideoDriver::createTexture (const juce::String& name, int newWidth, int newHeight)
{
    createTexture (name, newWidth, newHeight, Ogre::PF_A8R8G8B8);
}

void VideoDriver::createUnfilledTexture (const juce::String& name, int newWidth, int newHeight)
{
    // Leaves filled false, so the next fillColour writes whatever its colour is.
    makeTexture (name, newWidth, newHeight, Ogre::PF_A8R8G8B8);
}

void VideoDriver::createTexture (const juce::String& name, int newWidth, int newHeight,
                                 Ogre::PixelFormat requested)
{
    makeTexture (name, newWidth, newHeight, requested);
    fillColour (0, 0, 0, 255);
}

void VideoDriver::makeTexture (const juce::String& name, int newWidth, int newHeight,
                               Ogre::PixelFormat requested)
{
    textureName = name;
    width = newWidth;
    height = newHeight;
    texturePixelFormat = requested;
    removeTexture();
    textureWrites.fetch_add (1, std::memory_order_relaxed);
    // Ogre gets a size of at least 1 x 1 and no extra mipmaps, while width and height keep the
    // values passed in.
    texture = Ogre::TextureManager::getSingleton().createManual (
        name.toStdString(), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D,
        static_cast<Ogre::uint> (juce::jmax (1, width)), static_cast<Ogre::uint> (juce::jmax (1, height)), 1,
        0, requested, Ogre::TU_STATIC_WRITE_ONLY, nullptr, false, 0);
    // Ogre may choose another format than the one requested, so the writes go by the actual one.
    texturePixelFormat = texture->getFormat();
    bytesPerPixel = static_cast<int> (Ogre::PixelUtil::getNumElemBytes (texturePixelFormat));
    // A new texture holds no known content, so a colour remembered from the old one must not
    // suppress its first fill.
    filled = false;
}

// Fetches the buffer at first use and keeps it until removeTexture; null while there is no
// texture.
const Ogre::HardwarePixelBufferSharedPtr& VideoDriver::takePixelBuffer()
{
    if (!pixelBuffer && texture)
        pixelBuffer = texture->getBuffer (0, 0);
    return pixelBuffer;
}

void VideoDriver::showFrame (const void* pixels, int byteSize)
{
    // Either branch below overwrites an earlier fill, so the next fillColour has to write again.
    filled = false;
    const auto& buffer = takePixelBuffer();
    if (!buffer)
        return;
    textureWrites.fetch_add (1, std::memory_order_relaxed);
    // Computed in 64 bits. A 1920 x 1080 texture needs 8294400 bytes; one byte fewer and it shows
    // black.
    const auto needed = static_cast<juce::int64> (width) * height * 4;
    if (pixels != nullptr && byteSize >= needed && bytesPerPixel == 4)
    {
        // Labelled with the texture's own format, so the blit converts no colours. PixelBox takes
        // a non-const pointer, but the blit only reads from it.
        const Ogre::PixelBox box (static_cast<Ogre::uint32> (width), static_cast<Ogre::uint32> (height), 1,
                                  texturePixelFormat, const_cast<void*> (pixels));
        buffer->blitFromMemory (box);
        return;
    }
    // One opaque black pixel, scaled by Ogre over the whole texture. A picture shorter than the texture
    // shows black too: it is never read past its end.
    std::uint8_t black[4] = {0, 0, 0, 0};
    Ogre::PixelUtil::packColour (Ogre::ColourValue::Black, texturePixelFormat, black);
    const Ogre::PixelBox box (1, 1, 1, texturePixelFormat, black);
    buffer->blitFromMemory (box);
}

void VideoDriver::fillColour (int red, int green, int blue, int alpha)
{
    if (filled && red == fillRed && green == fillGreen && blue == fillBlue && alpha == fillAlpha)
        return;
    fillRed = red;
    fillGreen = green;
    fillBlue = blue;
    fillAlpha = alpha;
    // Recorded even without a texture; makeTexture clears the flag, so a texture made later still
    // gets its fill.
    filled = true;
    if (!texture)
        return;

    const auto format = texturePixelFormat;
    const bool wide = format == Ogre::PF_A8R8G8B8 || format == Ogre::PF_X8R8G8B8;
    const bool narrow = format == Ogre::PF_R8G8B8 || format == Ogre::PF_B8G8R8;
    if (!wide && !narrow)
        return;

    const auto& buffer = takePixelBuffer();
    textureWrites.fetch_add (1, std::memory_order_relaxed);
    // Discarding gives up the old content, so the loop has to write every visible pixel.
    buffer->lock (Ogre::HardwareBuffer::HBL_DISCARD);
    const auto& box = buffer->getCurrentLock();
    ++fillLocks;
    auto* rows = static_cast<std::uint8_t*> (box.data);
    const size_t pixelBytes = wide ? 4u : 3u;
    const auto byte = [] (int v) { return static_cast<std::uint8_t> (v & 0xff); };
    for (size_t y = 0; y < box.getHeight(); ++y)
    {
        // rowPitch counts pixels, not bytes, and may exceed the width: with a pitch of 1024 and 3
        // bytes per pixel, row 2 starts at byte 6144.
        auto* row = rows + y * box.rowPitch * pixelBytes;
        if (wide)
        {
            // Alpha goes in the top byte, blue in the lowest: red 255, green 128, blue 0, alpha
            // 255 give 0xFFFF8000.
            const auto word = (static_cast<std::uint32_t> (alpha & 0xff) << 24) |
                              (static_cast<std::uint32_t> (red & 0xff) << 16) |
                              (static_cast<std::uint32_t> (green & 0xff) << 8) |
                              static_cast<std::uint32_t> (blue & 0xff);
            auto* pixels = reinterpret_cast<std::uint32_t*> (row);
            for (size_t x = 0; x < box.getWidth(); ++x)
                pixels[x] = word;
        }
        else if ((red | green | blue) == 0)
        {
            // Black is zero in all three bytes, so the channel order does not matter.
            std::memset (row, 0, box.getWidth() * 3);
        }
        else
        {
            // In memory, R8G8B8 is blue, green, red and B8G8R8 red, green, blue.
            const auto first = format == Ogre::PF_R8G8B8 ? byte (blue) : byte (red);
            const auto last = format == Ogre::PF_R8G8B8 ? byte (red) : byte (blue);
            for (size_t x = 0; x < box.getWidth(); ++x)
            {
                row[x * 3] = first;
                row[x * 3 + 1] = byte (green);
                row[x * 3 + 2] = last;
            }
        }
    }
    buffer->unlock();
}

int VideoDriver::getPixelFormat() const
{
    // On a little-endian machine these bytes lie in memory as A8R8G8B8 words do, so pictures need
    // no swizzling.
    return AV_PIX_FMT_BGRA;
}

juce::String VideoDriver::makeUniqueTextureName (const juce::String& base) const
{
    // The namespace is needed: unqualified, the name would find this member and call it forever.
    return video::makeUniqueTextureName (base);
}

} // namespace video
