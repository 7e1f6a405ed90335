#include "video/sources/SourceImage.h"

#include "video/sources/PictureFileReader.h"
#include "video/sources/SourceTextures.h"
#include "video/sources/VideoDriver.h"

#include "foundation/vice/ImageURLComponent.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgrePixelFormat.h>
#include <OGRE/OgreResourceGroupManager.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace video
{

namespace
{

    juce::String oversizeText (juce::int64 width, juce::int64 height)
    {
        return "is " + juce::String (width) + " x " + juce::String (height) + " pixels, more than " +
               juce::String (SourceImage::kMaxPictureSide) + " a side; it is not shown";
    }

    bool isOversized (juce::int64 width, juce::int64 height)
    {
        return width > SourceImage::kMaxPictureSide || height > SourceImage::kMaxPictureSide;
    }

    juce::File fileAt (const juce::String& path)
    {
        if (path.isEmpty())
            return {};
        return juce::File::isAbsolutePath (path)
                   ? juce::File (path)
                   : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // The widest and tallest picture laid out anew: a larger one's copy would hold more memory than its
    // upload's conversion costs.
    constexpr Ogre::uint32 kMaxConvertedSide = 4096;

    // The layout the GL driver keeps an 8-bit picture's texture in (four bytes a pixel, blue first): its
    // upload is a copy, where one of another layout is converted pixel by pixel in the install's pass.
    // Pictures of more than 8 bits a channel, compressed ones, larger ones and any that cannot be
    // converted stay as they are.
    std::unique_ptr<Ogre::Image> inDriverFormat (std::unique_ptr<Ogre::Image> image)
    {
        const auto format = image->getFormat();
        int bits[4] = {};
        Ogre::PixelUtil::getBitDepths (format, bits);
        if (format == Ogre::PF_A8R8G8B8 || Ogre::PixelUtil::isCompressed (format) ||
            std::any_of (std::begin (bits), std::end (bits), [] (int b) { return b > 8; }) ||
            image->getWidth() > kMaxConvertedSide || image->getHeight() > kMaxConvertedSide)
            return image;
        try
        {
            auto converted =
                std::make_unique<Ogre::Image> (Ogre::PF_A8R8G8B8, image->getWidth(), image->getHeight());
            Ogre::PixelUtil::bulkPixelConversion (image->getPixelBox(), converted->getPixelBox());
            return converted;
        }
        catch (const std::exception&)
        {
            return image; // no memory for the copy, or a layout Ogre cannot convert
        }
    }

} // namespace

SourceImage::~SourceImage()
{
    SourceTextures::remove (texture, textureName);
}

std::unique_ptr<Ogre::Image> SourceImage::decode (const juce::String& path, juce::String& why)
{
    noteDecodingRun();
    why = "could not be decoded";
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
            // The decoder makes room for every pixel the header declares before it reads one: a PNG, GIF or
            // JPEG too large for a texture is refused by its header.
            if (const auto declared =
                    vice::ImageURLComponent::pictureSizeFromHeader (bytes.getData(), bytes.getSize());
                declared.has_value() && isOversized (declared->first, declared->second))
            {
                why = oversizeText (declared->first, declared->second);
                return nullptr;
            }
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
    if (isOversized (image->getWidth(), image->getHeight()))
    {
        why = oversizeText (image->getWidth(), image->getHeight());
        return nullptr;
    }
    return image;
}

bool SourceImage::open (const juce::String& pathToOpen, bool)
{
    opened.reset();
    prepared = false;
    openedPath = pathToOpen;
    const auto file = fileAt (pathToOpen);
    if (!file.exists())
    {
        if (!juce::File::isAbsolutePath (pathToOpen))
            return pathToOpen.containsChar ('.');
        juce::Logger::writeToLog ("Video: the picture " + pathToOpen + " could not be found");
        return false;
    }
    juce::String why;
    opened = decode (pathToOpen, why);
    if (opened == nullptr)
    {
        juce::Logger::writeToLog ("Video: the picture " + pathToOpen + " " + why);
        return false;
    }
    opened = inDriverFormat (std::move (opened));
    return true;
}

bool SourceImage::prepareTexture()
{
    if (opened == nullptr || prepared)
        return false;
    SourceTextures::remove (texture, textureName);
    // A name of its own: the picture this one replaces may still hold a texture of its path.
    textureName = makeUniqueTextureName (openedPath);
    texture = SourceTextures::createUnfilled (textureName, static_cast<int> (opened->getWidth()),
                                              static_cast<int> (opened->getHeight()), opened->getFormat());
    prepared = static_cast<bool> (texture);
    return prepared;
}

bool SourceImage::load (const juce::String& newPath)
{
    if (std::exchange (prepared, false) && openedPath == newPath && opened != nullptr && texture)
    {
        SourceTextures::upload (texture, *opened);
        width = static_cast<int> (opened->getWidth());
        height = static_cast<int> (opened->getHeight());
        opened.reset();
        return true;
    }
    SourceTextures::remove (texture, textureName);
    textureName = newPath;
    width = height = 0;

    juce::String why;
    auto image = openedPath == newPath && opened != nullptr ? std::move (opened) : decode (newPath, why);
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
