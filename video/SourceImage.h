#pragma once

#include "video/Source.h"

#include <OGRE/OgreTexture.h>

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
    juce::String textureName;
    Ogre::TexturePtr texture;
    int width = 0, height = 0;
};

} // namespace video
