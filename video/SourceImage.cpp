/*
 * Loads a still picture into an Ogre texture registered under the path it was given. Each load
 * first removes the former texture, then decodes from disk or through Ogre's resource groups. The
 * size is taken only once the new texture exists, so a failed load leaves width and height at 0.
 */
#include "video/SourceImage.h"

#include "video/SourceTextures.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreResourceGroupManager.h>

namespace video
{

namespace
{

    juce::File fileAt (const juce::String& path)
    {
        if (path.isEmpty())
            return {};
        return juce::File::isAbsolutePath (path)
                   ? juce::File (path)
                   : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

} // namespace

SourceImage::~SourceImage()
{
    SourceTextures::remove (texture, textureName);
}

bool SourceImage::load (const juce::String& newPath)
{
    SourceTextures::remove (texture, textureName);
    textureName = newPath;
    width = height = 0;

    Ogre::Image image;
    try
    {
        const auto file = fileAt (newPath);
        juce::MemoryBlock bytes;
        if (file.existsAsFile() && file.loadFileAsData (bytes))
        {
            // Without a dot, fromLastOccurrenceOf would return the whole path, which would then
            // pass for a type.
            if (!newPath.containsChar ('.'))
                return false;
            const auto type = newPath.fromLastOccurrenceOf (".", false, false).toLowerCase();
            // The stream borrows the bytes (false: not freed on close), so the block has to
            // outlive the decoding.
            Ogre::DataStreamPtr stream (new Ogre::MemoryDataStream (bytes.getData(), bytes.getSize(), false));
            image.load (stream, type.toStdString());
        }
        else
        {
            image.load (newPath.toStdString(), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        }
    }
    catch (const Ogre::Exception& e)
    {
        DBG ("video::SourceImage: " << newPath << " could not be decoded: " << e.getDescription());
        juce::ignoreUnused (e);
        return false;
    }

    texture = SourceTextures::createFrom (textureName, image);
    if (!texture)
        return false;
    width = static_cast<int> (image.getWidth());
    height = static_cast<int> (image.getHeight());
    return true;
}

} // namespace video
