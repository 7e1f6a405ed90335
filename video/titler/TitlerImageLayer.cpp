/*
 * Decodes a picture file into an Ogre texture and material and lays it over the output on a panel
 * that layers of the same kind share. setImage takes the hold, loads the file and gives the panel
 * its material. The setters for output size, scale, opacity and justification store their value
 * and go through layout, which turns them into panel size, position and alpha. After a failed load
 * the layer still holds the overlay but has no content, so setVisible will not show it.
 */
#include "video/titler/TitlerImageLayer.h"

#include "video/sources/PictureFileReader.h"
#include "video/titler/TitlerSettings.h"
#include "video/sources/VideoDriver.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgrePanelOverlayElement.h>

namespace video
{

namespace
{

    constexpr const char* kTitlerGroup = "General";

} // namespace

TitlerImageLayer::TitlerImageLayer (Ogre::OverlayManager* manager)
    : overlay (manager, TitlerOverlay::Kind::image)
{
}

TitlerImageLayer::~TitlerImageLayer()
{
    // The hold goes first, so that a last holder's panel is destroyed before the material it draws
    // with. The member's own destructor then finds nothing left to release.
    overlay.release();
    removeMaterial();
}

void TitlerImageLayer::removeMaterial()
{
    // The unit belongs to the material's pass, so the pointer is dropped before the material can
    // go; layout skips the opacity while it is null.
    textureUnit = nullptr;
    material.reset();
    TitlerOverlay::removeTextureAndMaterial (materialName);
}

void TitlerImageLayer::setImage (const juce::String& path)
{
    overlay.acquire (1.0f, 1.0f, visible);
    removeMaterial();
    content = false;
    imagePath = path;
    if (overlay.getManager() == nullptr)
        return;
    materialName = makeUniqueTextureName ("titlerImage_" + path);
    const auto name = materialName.toStdString();
    material = Ogre::MaterialManager::getSingleton().create (name, kTitlerGroup);

    const auto type = PictureFileReader::typeOf (path);
    juce::MemoryBlock bytes;
    if (type.isNotEmpty() && PictureFileReader::read (path, bytes))
    {
        try
        {
            // The stream reads the bytes in place and does not free them (the false), so the block
            // is declared outside the try and outlives it.
            Ogre::DataStreamPtr stream (
                new Ogre::MemoryDataStream (bytes.getData(), bytes.getSize(), false, true));
            Ogre::Image image;
            image.load (stream, type.toStdString());
            Ogre::TextureManager::getSingleton().loadImage (name, kTitlerGroup, image, Ogre::TEX_TYPE_2D, 0,
                                                            1.0f);
            const auto w = static_cast<float> (image.getWidth()), h = static_cast<float> (image.getHeight());
            // The longer side becomes 1: 400 x 100 gives 1 and 0.25, 100 x 400 gives 0.25 and 1.
            if (w / h > 1.0f)
            {
                relativeWidth = 1.0f;
                relativeHeight = h / w;
            }
            else
            {
                relativeWidth = w / h;
                relativeHeight = 1.0f;
            }
            content = true;
        }
        catch (const Ogre::Exception& e)
        {
            juce::Logger::writeToLog ("video::TitlerImageLayer: " + path +
                                      " cannot be shown: " + e.getDescription());
        }
    }
    if (content)
    {
        textureUnit = TitlerOverlay::prepareMaterial (*material, materialName);
        layout();
    }
    else
    {
        // acquire has already shown the overlay if the visible flag was set.
        overlay.show (false);
    }
    if (auto* panel = overlay.getPanel())
        panel->setMaterialName (name, kTitlerGroup);
    layout();
}

bool TitlerImageLayer::setVisible (bool flag)
{
    visible = flag;
    overlay.show (flag && content);
    changed = true;
    return isShown();
}

bool TitlerImageLayer::isShown() const
{
    return content && overlay.isShown();
}

void TitlerImageLayer::setOutputSize (int width, int height)
{
    if (width == outputWidth && height == outputHeight)
        return;
    outputWidth = width;
    outputHeight = height;
    layout();
}

void TitlerImageLayer::setScale (float value)
{
    TitlerSettings::get().imageScale = value;
    layout();
}

void TitlerImageLayer::setOpacity (float value)
{
    TitlerSettings::get().imageOpacity = value;
    layout();
}

void TitlerImageLayer::setJustification (int flags)
{
    TitlerSettings::get().imageJustification = flags;
    layout();
}

void TitlerImageLayer::layout()
{
    auto* panel = overlay.getPanel();
    if (outputWidth == 0 || outputHeight == 0 || panel == nullptr)
        return;
    const auto& settings = TitlerSettings::get();
    if (textureUnit != nullptr)
        textureUnit->setAlphaOperation (Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1.0f,
                                        settings.imageOpacity);
    // Panel sizes are fractions of the output's width and height separately, so one side is
    // corrected by the aspect to keep the picture's shape. A 2:1 picture at scale 0.5 on 1920 x
    // 1080 gets width 0.5 and height 0.5 x 0.5 x 1.78 = 0.44, about 960 x 480 pixels. A square or
    // upright picture is scaled against the output's height instead.
    const auto aspect = static_cast<float> (outputWidth) / static_cast<float> (outputHeight);
    const auto scale = settings.imageScale;
    float width = 0.0f, height = 0.0f;
    if (relativeWidth / relativeHeight > 1.0f)
    {
        width = relativeWidth * scale;
        height = relativeHeight * scale * aspect;
    }
    else
    {
        width = relativeWidth * scale / aspect;
        height = relativeHeight * scale;
    }
    panel->setDimensions (width, height);
    const auto flags = settings.imageJustification;
    const auto place = TitlerOverlay::placeFor (flags, width, height);
    panel->setPosition (place.x, place.y);
    changed = true;
}

} // namespace video
