#pragma once

#include "video/sources/Source.h"

#include <OGRE/OgreImage.h>
#include <OGRE/OgreTexture.h>

#include <vector>

namespace video
{

/** The flat colour an empty slot shows: an 80 x 45 texture of one colour, sampled without filtering. */
class SourceEmpty : public Source
{
public:
    /** A placeholder of colour (255, 0, 0, 0), no texture yet. Render thread. */
    SourceEmpty();

    /** Removes the texture. Render thread. */
    ~SourceEmpty() override;

    juce::String getTypeName() const override { return "SourceEmpty"; }
    bool open (const juce::String&, bool) override { return true; }

    /** Makes a new texture ("SourceEmpty" + running number) filled with the colour. Render thread. */
    bool load (const juce::String& path) override;

    /** "color" (alpha, blue, green, red), each rounded and taken modulo 256: refills the texture once
        loaded; other names are refused. Render thread. */
    bool setParameter (const juce::String& name, double a, double b, double c, double d) override;

    juce::String getTextureName() const override { return textureName; }
    int getTextureFiltering() const override { return 0; }
    int getWidth() const override { return kWidth; }
    int getHeight() const override { return kHeight; }
    bool update (bool) override { return false; }

    static constexpr int kWidth = 80;
    static constexpr int kHeight = 45;

private:
    void fill();

    juce::String textureName;
    Ogre::Image image;
    Ogre::TexturePtr texture;
    std::vector<std::uint8_t> pixelBuffer;
    int a = 255, b = 0, c = 0, d = 0;

    static int runningNumber;
};

} // namespace video
