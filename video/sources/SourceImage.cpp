#include "video/sources/SourceImage.h"

#include "video/sources/PictureFileReader.h"
#include "video/sources/SourceTextures.h"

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

std::unique_ptr<Ogre::Image> SourceImage::decode (const juce::String& path)
{
    auto image = std::make_unique<Ogre::Image>();
    try
    {
        const auto file = fileAt (path);
        juce::MemoryBlock bytes;
        if (file.exists())
        {
            // Read without blocking, from a regular file only.
            if (!PictureFileReader::read (file.getFullPathName(), bytes))
                return nullptr;
            if (!path.containsChar ('.'))
                return nullptr;
            const auto type = path.fromLastOccurrenceOf (".", false, false).toLowerCase();
            Ogre::DataStreamPtr stream (new Ogre::MemoryDataStream (bytes.getData(), bytes.getSize(), false));
            image->load (stream, type.toStdString());
        }
        else
        {
            image->load (path.toStdString(), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        }
    }
    catch (const Ogre::Exception& e)
    {
        DBG ("video::SourceImage: " << path << " could not be decoded: " << e.getDescription());
        juce::ignoreUnused (e);
        return nullptr;
    }
    return image;
}

bool SourceImage::open (const juce::String& pathToOpen, bool)
{
    opened.reset();
    openedPath = pathToOpen;
    const auto file = fileAt (pathToOpen);
    if (!file.exists())
    {
        if (!juce::File::isAbsolutePath (pathToOpen))
            return pathToOpen.containsChar ('.');
        juce::Logger::writeToLog ("Video: the picture " + pathToOpen + " could not be found");
        return false;
    }
    opened = decode (pathToOpen);
    if (opened == nullptr)
    {
        juce::Logger::writeToLog ("Video: the picture " + pathToOpen + " could not be decoded");
        return false;
    }
    if (opened->getWidth() > (Ogre::uint32)kMaxPictureSide ||
        opened->getHeight() > (Ogre::uint32)kMaxPictureSide)
    {
        juce::Logger::writeToLog ("Video: the picture " + pathToOpen + " is " +
                                  juce::String (opened->getWidth()) + " x " +
                                  juce::String (opened->getHeight()) + " pixels, more than " +
                                  juce::String (kMaxPictureSide) + " a side; it is not shown");
        opened.reset();
        return false;
    }
    return true;
}

bool SourceImage::load (const juce::String& newPath)
{
    SourceTextures::remove (texture, textureName);
    textureName = newPath;
    width = height = 0;

    auto image = openedPath == newPath && opened != nullptr ? std::move (opened) : decode (newPath);
    opened.reset();
    if (image == nullptr)
        return false;

    texture = SourceTextures::createFrom (textureName, *image);
    if (!texture)
        return false;
    width = static_cast<int> (image->getWidth());
    height = static_cast<int> (image->getHeight());
    return true;
}

} // namespace video
