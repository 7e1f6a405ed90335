#pragma once

#include "video/sources/Source.h"

#include <OGRE/OgreImage.h>
#include <OGRE/OgreTexture.h>

#include <memory>

namespace video
{

/** A still picture: decoded once at load into a texture named after its path. */
class SourceImage : public Source
{
public:
    /** A picture source without a texture. Render thread. */
    SourceImage() = default;

    /** Removes the texture. Render thread. */
    ~SourceImage() override;

    juce::String getTypeName() const override { return "SourceImage"; }

    /** Decodes the picture and keeps it for the next load of that path; false when nothing could be
        decoded, so a broken or cut-off file never takes a slot. Render thread. */
    bool open (const juce::String& path, bool flag) override;

    /** Decodes the file by its extension, or loads the picture of that name through Ogre's resource
        locations when there is no such file; false without a "." or when nothing could be decoded (no
        texture then). Render thread. */
    bool load (const juce::String& path) override;

    juce::String getTextureName() const override { return textureName; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }

    /** Nothing is uploaded after load: always true. Render thread. */
    bool update (bool) override { return true; }

private:
    static std::unique_ptr<Ogre::Image> decode (const juce::String& path);

    std::unique_ptr<Ogre::Image> opened;
    juce::String openedPath;
    juce::String textureName;
    Ogre::TexturePtr texture;
    int width = 0, height = 0;
};

} // namespace video
