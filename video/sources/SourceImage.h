#pragma once

#include "video/sources/Source.h"

#include <OGRE/OgreImage.h>
#include <OGRE/OgreTexture.h>

#include <memory>

namespace video
{

/** A still picture: decoded once, by open on a worker or by load, into a texture named after its path
    (a name made from it when the texture is made ahead of the install). */
class SourceImage : public Source
{
public:
    /** A picture source without a texture. Render thread. */
    SourceImage() = default;

    /** Removes the texture. Render thread. */
    ~SourceImage() override;

    juce::String getTypeName() const override { return "SourceImage"; }

    /** A picture file is decoded by open, which a worker may run: a large or broken file never holds a
        render pass. Any thread. */
    bool opensOffRenderThread() const override { return true; }

    /** Decodes the picture file and keeps it for the next load of that path, an 8-bit one of up to
        4096 pixels a side in the layout the GL driver keeps its texture in (its upload then only copies);
        false (with the reason in the log) when nothing could be decoded or the picture is more than
        kMaxPictureSide pixels a side, so a missing, broken, cut-off or oversized file never takes a slot.
        A relative name that is no file is left for load (Ogre's resource locations belong to the render
        thread). Any thread; the source is not yet installed. */
    bool open (const juce::String& path, bool flag) override;

    /** Makes the texture for the picture open decoded, its content not written yet, in the pass before
        the install's load, which then only uploads the picture: no pass both makes a picture's texture
        and fills it. False when no picture waits or its texture is made already. Render thread. */
    bool prepareTexture() override;

    /** True while a picture open decoded has no texture made for it. Render thread. */
    bool awaitsTexture() const override { return opened != nullptr && !prepared; }

    /** True unless open decoded the picture and no load used it yet. Render thread. */
    bool decodesAgainOnLoad() const override { return opened == nullptr; }

    /** The widest and tallest picture a slot takes: what every GPU's textures hold. */
    static constexpr int kMaxPictureSide = 16384;

    /** Uploads the picture open decoded into the texture prepareTexture made for it; otherwise decodes
        the file by its extension, or loads the picture of that name through Ogre's resource locations
        when there is no such file, and makes its texture; false without a "." or when nothing could be
        decoded (no texture then). Render thread. */
    bool load (const juce::String& path) override;

    juce::String getTextureName() const override { return textureName; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }

    /** Nothing is uploaded after load: always true. Render thread. */
    bool update (bool) override { return true; }

private:
    /** The picture, or null with what went wrong in `why` ("could not be decoded", or its size when more
        than kMaxPictureSide a side: by its header, before decoding, for a PNG, GIF or JPEG file). Counted
        in Source::getRenderThreadDecodes when the render thread calls it. */
    static std::unique_ptr<Ogre::Image> decode (const juce::String& path, juce::String& why);

    std::unique_ptr<Ogre::Image> opened;
    juce::String openedPath;
    juce::String textureName;
    Ogre::TexturePtr texture;
    bool prepared = false; // prepareTexture made the texture that load fills with `opened`
    int width = 0, height = 0;
};

} // namespace video
