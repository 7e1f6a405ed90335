#pragma once

#include <juce_core/juce_core.h>

#include <OGRE/OgreImage.h>
#include <OGRE/OgreTexture.h>

namespace video
{

/** The texture steps the CPU-made sources share: a 2D texture in "General" from an image (no mip maps,
    gamma 1), a whole-image upload, and the removal through the texture manager. */
class SourceTextures
{
public:
    SourceTextures() = delete;

    /** A texture of that name made from the image, or null when Ogre refuses (logged); counts as a
        creation and a whole-image upload. Render thread. */
    static Ogre::TexturePtr createFrom (const juce::String& name, const Ogre::Image& image);

    /** A texture of that name, size and format whose content is not written yet (the next upload gives it
        its first picture), or null when Ogre refuses (logged); counts as a creation. Render thread. */
    static Ogre::TexturePtr createUnfilled (const juce::String& name, int width, int height,
                                            Ogre::PixelFormat format);

    /** Uploads the whole image into the texture's level 0; nothing without a texture. Render thread. */
    static void upload (const Ogre::TexturePtr& texture, const Ogre::Image& image);

    /** Removes the named texture through the texture manager and releases the pointer. Any thread. */
    static void remove (Ogre::TexturePtr& texture, const juce::String& name);
};

} // namespace video
