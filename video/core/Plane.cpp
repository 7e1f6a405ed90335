/*
 * Draws one material on a full-screen rectangle and fits it to the proportions of the output. The
 * constructor makes the rectangle and its node, then listens to the viewports, so their size
 * changes come back through updateAspect, which writes the texture ratios only when the output's
 * aspect differs from the one applied last. setFitMode clears that stored aspect to force the next
 * write. fitViewports changes the main viewport itself, and since the output aspect is normally
 * read from that same viewport, resetViewports has to come before it.
 */
#include "video/core/Plane.h"

#include "video/fx/FxModel.h"

#include "foundation/vice/HeavyWeightWindowComponentResizeLocker.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

namespace video
{

std::atomic<int> Plane::instances{0};

namespace
{
    /** One step below the float nearest to 16/9: the aspect of a viewport without a size yet. */
    constexpr float kFallbackAspect = 1.7777776718139648f;
} // namespace

Plane::Plane (const juce::String& planeName, Ogre::SceneManager* scene, Ogre::Viewport* main,
              Ogre::Viewport* second, vice::HeavyWeightWindowComponentResizeLocker* locker, bool attachFirst)
    : Modifier (planeName), sceneManager (scene), mainViewport (main), secondViewport (second),
      resizeLocker (locker), attachAtStart (attachFirst)
{
    ++instances;
    createRectangle();
    if (rectangle != nullptr)
        rectangle->setCorners (corners[0], corners[1], corners[2], corners[3]);
    for (auto* viewport : {mainViewport, secondViewport})
        if (viewport != nullptr)
            viewport->addListener (this);
}

Plane::~Plane()
{
    // Listening ends first, so no size change reaches a half-destroyed plane. The rectangle is
    // then detached before its node goes, because the node does not own it and it is deleted
    // separately below.
    for (auto* viewport : {mainViewport, secondViewport})
        if (viewport != nullptr)
            viewport->removeListener (this);
    if (sceneNode != nullptr)
    {
        sceneNode->detachAllObjects();
        if (sceneManager != nullptr)
            sceneManager->destroySceneNode (sceneNode);
    }
    delete rectangle;
    --instances;
}

void Plane::createRectangle()
{
    if (rectangle == nullptr)
    {
        rectangle = new Ogre::Rectangle2D ((name + "Rectangle").toStdString(), true,
                                           Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
        // The corners are already screen coordinates, so the box is made huge to keep culling from
        // dropping the rectangle, wherever the camera looks.
        rectangle->setBoundingBox (
            Ogre::AxisAlignedBox (Ogre::Vector3 (-100000.0f), Ogre::Vector3 (100000.0f)));
    }
    if (sceneNode == nullptr && sceneManager != nullptr)
        sceneNode = sceneManager->getRootSceneNode()->createChildSceneNode (name.toStdString());
    if (attachAtStart)
        attach();
    setMaterialName (name, false);
}

void Plane::setMaterialName (const juce::String& materialName, bool temporary)
{
    if (!temporary)
        shownMaterial = materialName;
    if (rectangle == nullptr)
        return;
    // An unknown name leaves the rectangle with the material it had, although shownMaterial has
    // already taken the new name unless the change is temporary.
    if (auto shown = Ogre::MaterialManager::getSingleton().getByName (materialName.toStdString()))
        rectangle->setMaterial (shown);
    else
        juce::Logger::writeToLog ("video::Plane: " + name + " has no material \"" + materialName +
                                  "\" to show");
}

void Plane::detach()
{
    if (sceneNode != nullptr && rectangle != nullptr && rectangle->isAttached())
        sceneNode->detachObject (rectangle);
}

void Plane::attach()
{
    if (sceneNode != nullptr && rectangle != nullptr && !rectangle->isAttached())
        sceneNode->attachObject (rectangle);
}

void Plane::setFxModel (int index, FxModel& model, bool shaderChanged, bool parametersChanged,
                        bool clocksChanged, bool audioChanged)
{
    if (index != 0)
        return;
    mainFxModel = &model;
    applyEffectModel (model, shaderChanged, parametersChanged, clocksChanged, audioChanged);
    // The changes have just been applied; with the marks cleared, the model reports only what
    // changes from here on.
    model.setAllChanged (false);
}

void Plane::applyMainModelAgain()
{
    if (mainFxModel == nullptr)
        return;
    // Everything is marked as changed first, so that the whole model is sent again and not just
    // what moved since it was last applied.
    mainFxModel->setAllChanged (true);
    applyEffectModel (*mainFxModel, true, true, true, true);
    mainFxModel->setAllChanged (false);
}

void Plane::setTexture (const juce::String& textureName, int unit, int filterOption)
{
    Modifier::setTexture (textureName, unit, filterOption);
    applyMainModelAgain();
    updateAspect (mainViewport);
    updateAspect (secondViewport);
}

void Plane::setRenderTexture (Ogre::Camera* camera, int unit, int width, int height, bool force)
{
    Modifier::setRenderTexture (camera, unit, width, height, force);
    updateAspect (mainViewport);
    updateAspect (secondViewport);
}

void Plane::setFitMode (int mode, int unit)
{
    if (unit == -1)
        unit = 0;
    if (unit < 0 || unit >= kUnits || fitMode[(size_t)unit] == mode)
        return;
    fitMode[(size_t)unit] = mode;
    appliedAspect = -1.0f; // the texture ratios follow the new mode at the next aspect update
}

int Plane::getFitMode (int unit) const
{
    if (unit == -1)
        unit = 0;
    return unit >= 0 && unit < kUnits ? fitMode[(size_t)unit] : 0;
}

void Plane::setSourceAspect (bool on, float ratio)
{
    sourceAspectSet = on;
    sourceAspect = ratio;
}

float Plane::getOutputAspectRatio() const
{
    if (hasOutputAspect())
        return forcedOutputAspect;
    if (mainViewport == nullptr)
        return 1.0f;
    const auto width = mainViewport->getActualWidth(), height = mainViewport->getActualHeight();
    if (width == 0 || height == 0)
        return kFallbackAspect;
    return (float)width / (float)height;
}

float Plane::getTextureAspect (int unit) const
{
    if (unit == -1)
        unit = 0;
    if (unit < 0 || !hasUnit (unit))
        return 1.0f;
    const auto textureName = pass->getTextureUnitState ((unsigned short)unit)->getTextureName();
    if (textureName.empty())
        return 1.0f;
    auto texture = Ogre::TextureManager::getSingleton().getByName (textureName);
    if (!texture || texture->getSrcHeight() == 0)
        return 1.0f;
    return (float)texture->getSrcWidth() / (float)texture->getSrcHeight();
}

// At most one of the two ratios differs from 1. For a texture aspect of 1 and an output aspect of
// 2, mode 0 gives X 2 and Y 1, while mode 1 gives X 1 and Y 0.5; another mode leaves both at 1.
float Plane::getTextureRatioX (int unit) const
{
    const auto t = getTextureAspect (unit), o = getOutputAspectRatio();
    switch (getFitMode (unit))
    {
    case 0:
        return t >= o ? 1.0f : o / t;
    case 1:
        return t < o ? 1.0f : o / t;
    default:
        return 1.0f;
    }
}

float Plane::getTextureRatioY (int unit) const
{
    const auto t = getTextureAspect (unit), o = getOutputAspectRatio();
    switch (getFitMode (unit))
    {
    case 0:
        return t < o ? 1.0f : t / o;
    case 1:
        return o <= t ? 1.0f : t / o;
    default:
        return 1.0f;
    }
}

void Plane::updateAspect (Ogre::Viewport* viewport)
{
    const auto aspect = getOutputAspectRatio();
    if (aspect == appliedAspect)
        return;
    // Stored before the uniforms are written, so a call that comes back here meanwhile with the
    // same aspect ends at the test above.
    appliedAspect = aspect;
    {
        const vice::ScopedResizeHold hold (resizeLocker);
        writeTextureRatios();
    }
    if (viewport != nullptr)
        setVector2Uniform ("resolution", (float)viewport->getActualWidth(),
                           (float)viewport->getActualHeight());
}

void Plane::fitViewports()
{
    float width = 1.0f, height = 1.0f;
    if (!isFullViewport())
    {
        const bool mainTexture = hasUnit (0) && !pass->getTextureUnitState (0)->getTextureName().empty();
        const auto source = hasSourceAspect() ? getSourceAspect() : getTextureAspect (-1);
        // Above 1, the output is wider than the source. With output 2 and source 1, mode 0 gives
        // width 0.5 from left edge 0.25, and mode 1 gives height 2 from top edge -0.5, which
        // overflows above and below. Without a usable source the ratio is 1 and the viewport stays
        // full.
        const auto r =
            (hasSourceAspect() || mainTexture) && source > 0.0f ? getOutputAspectRatio() / source : 1.0f;
        // A forced output aspect is fitted inside the window, whatever mode unit 0 has.
        const auto mode = hasOutputAspect() ? 0 : getFitMode (0);
        if (mode == 1)
        {
            if (r <= 1.0f)
                width = 1.0f / r;
            else
                height = r;
        }
        else if (mode == 0)
        {
            if (r > 1.0f)
                width = 1.0f / r;
            else
                height = r;
        }
    }
    if (secondViewport != nullptr)
        secondViewport->setDimensions (0.0f, 0.0f, 1.0f, 1.0f);
    if (mainViewport != nullptr)
        mainViewport->setDimensions ((1.0f - width) / 2.0f, (1.0f - height) / 2.0f, width, height);
    // The texture ratios depend on the viewport's aspect, which may just have changed, so they are
    // written here without the comparison updateAspect makes.
    writeTextureRatios();
}

void Plane::resetViewports()
{
    for (auto* viewport : {mainViewport, secondViewport})
        if (viewport != nullptr)
            viewport->setDimensions (0.0f, 0.0f, 1.0f, 1.0f);
}

} // namespace video
