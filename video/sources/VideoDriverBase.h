#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** The render-side sink of one video client: the texture its plane samples, filled with decoded BGRA
    pictures or a colour. Render thread, but for getPixelFormat (any thread). */
class VideoDriverBase
{
public:
    /** Forgets the texture (the implementation removes it). Render thread. */
    virtual ~VideoDriverBase() = default;

    /** Replaces the texture by a new one of that name and size, opaque black. Render thread. */
    virtual void createTexture (const juce::String& name, int width, int height) = 0;

    /** Replaces the texture by a new one of that name and size whose content is not written yet: the
        next showFrame or fillColour gives it its first picture. Render thread. */
    virtual void createUnfilledTexture (const juce::String& name, int width, int height)
    {
        createTexture (name, width, height);
    }

    /** Shows a picture of width x height BGRA pixels (byteSize bytes), or black without pixels. Render
        thread. */
    virtual void showFrame (const void* pixels, int byteSize) = 0;

    /** Fills the texture with one colour unless it already holds it. Render thread. */
    virtual void fillColour (int red, int green, int blue, int alpha) = 0;

    /** The FFmpeg pixel format the decoders must deliver (BGRA). Any thread. */
    virtual int getPixelFormat() const = 0;

    /** The texture's bytes per pixel. Render thread. */
    virtual int getBytesPerPixel() const = 0;

    /** A name for a new texture: base + "_randomseed_" + a random number no texture has yet. Render
        thread. */
    virtual juce::String makeUniqueTextureName (const juce::String& base) const = 0;
};

} // namespace video
