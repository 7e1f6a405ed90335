/*
 * Makes, fills and removes Ogre textures for picture sources, turning Ogre's creation failures
 * into null textures. Writes are reported to VideoDriver before they are tried, so a failed
 * creation is counted too.
 */
#include "video/sources/SourceTextures.h"

#include "video/core/VideoTextureManager.h"
#include "video/sources/VideoDriver.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>

namespace video
{

Ogre::TexturePtr SourceTextures::createFrom (const juce::String& name, const Ogre::Image& image)
{
    try
    {
        // Ogre makes the texture and uploads the whole image.
        VideoDriver::noteTextureWrite();
        VideoDriver::noteTextureWrite();
        return Ogre::TextureManager::getSingleton().loadImage (
            name.toStdString(), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, image,
            Ogre::TEX_TYPE_2D, 0, 1.0f);
    }
    catch (const Ogre::Exception& e)
    {
        DBG ("video::SourceTextures: the texture " << name << " could not be made: " << e.getDescription());
        juce::ignoreUnused (e);
        return {};
    }
}

// The content is undefined until upload fills it. Sides below 1 are raised to 1, so 0 x 720 makes
// a 1 x 720 texture.
Ogre::TexturePtr SourceTextures::createUnfilled (const juce::String& name, int width, int height,
                                                 Ogre::PixelFormat format)
{
    try
    {
        VideoDriver::noteTextureWrite();
        return Ogre::TextureManager::getSingleton().createManual (
            name.toStdString(), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D,
            static_cast<Ogre::uint> (juce::jmax (1, width)), static_cast<Ogre::uint> (juce::jmax (1, height)),
            1, 0, format, Ogre::TU_STATIC_WRITE_ONLY, nullptr, false, 0);
    }
    catch (const Ogre::Exception& e)
    {
        DBG ("video::SourceTextures: the texture " << name << " could not be made: " << e.getDescription());
        juce::ignoreUnused (e);
        return {};
    }
}

// Does nothing for the null texture a failed creation returns. The blit covers the whole texture,
// so an image of another size is scaled to it.
void SourceTextures::upload (const Ogre::TexturePtr& texture, const Ogre::Image& image)
{
    if (!texture)
        return;
    VideoDriver::noteTextureWrite();
    texture->getBuffer (0, 0)->blitFromMemory (image.getPixelBox());
}

// The manager drops the texture by name, then the caller's own reference is cleared. With an empty
// name only the reference goes.
void SourceTextures::remove (Ogre::TexturePtr& texture, const juce::String& name)
{
    if (name.isNotEmpty())
        VideoTextureManager::getInstance().removeTexture (name.toStdString());
    texture.reset();
}

} // namespace video
