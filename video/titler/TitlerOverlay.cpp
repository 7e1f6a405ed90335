/*
 * Shares one Ogre overlay and panel per kind among several layers by counting the holders. acquire
 * makes the pair when nobody holds it and adds one to the count; release takes one away and
 * destroys the pair at 0. The counts are static, whichever manager is used, and have no lock, so
 * the calls must stay on one thread. Visibility acts on the shared overlay, so one layer's show or
 * hide applies to every holder.
 */
#include "video/titler/TitlerOverlay.h"

#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgrePanelOverlayElement.h>

#include <algorithm>
#include <array>

namespace video
{

namespace
{

    std::array<int, 2> holders{};

    int& holdersOf (TitlerOverlay::Kind kind) noexcept
    {
        return holders[kind == TitlerOverlay::Kind::image ? 0 : 1];
    }

} // namespace

Ogre::TextureUnitState* TitlerOverlay::prepareMaterial (Ogre::Material& material,
                                                        const juce::String& textureName)
{
    auto* pass = material.getTechnique (0)->getPass (0);
    auto* unit = pass->createTextureUnitState (textureName.toStdString());
    pass->setDepthCheckEnabled (false);
    pass->setDepthWriteEnabled (false);
    pass->setLightingEnabled (false);
    pass->setSceneBlending (Ogre::SBT_TRANSPARENT_ALPHA);
    return unit;
}

void TitlerOverlay::removeTextureAndMaterial (juce::String& name)
{
    if (name.isEmpty())
        return;
    // The names are unique per picture or text: what a replaced one made is removed, never reused.
    VideoTextureManager::getInstance().removeTexture (name.toStdString());
    if (auto* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->remove (name.toStdString(), "General");
    // This empties the caller's own string, so a second call returns at once.
    name = {};
}

juce::Point<float> TitlerOverlay::placeFor (int flags, float width, float height) noexcept
{
    // The place is in fractions of the output. A panel of 0.5 x 0.4 lands at (0.25, 0.3) with
    // flags 36 (4 + 32) and at (0.5, 0.6) with 18 (2 + 16). An axis without a flag gives 0, and a
    // centred panel wider than 1 gets a negative x, so it overhangs both sides equally.
    const float x = (flags & 1)   ? 0.0f
                    : (flags & 4) ? 0.5f - width / 2.0f
                    : (flags & 2) ? 1.0f - width
                                  : 0.0f;
    const float y = (flags & 8)    ? 0.0f
                    : (flags & 32) ? 0.5f - height / 2.0f
                    : (flags & 16) ? 1.0f - height
                                   : 0.0f;
    return {x, y};
}

const char* TitlerOverlay::overlayName (Kind kind) noexcept
{
    return kind == Kind::image ? "TITLERIMAGE_OVERLAY" : "TITLERTEXT_OVERLAY";
}

const char* TitlerOverlay::panelName (Kind kind) noexcept
{
    return kind == Kind::image ? "TITLERIMAGE" : "TITLERTEXT";
}

int TitlerOverlay::getHolderCount (Kind kind) noexcept
{
    return holdersOf (kind);
}

void TitlerOverlay::acquire (float width, float height, bool visible)
{
    // Releasing first keeps a layer from being counted twice. A sole holder thereby destroys the
    // pair and makes it anew below with the new size; while others hold it, width and height go
    // unused.
    release();
    if (manager == nullptr)
        return;
    auto& count = holdersOf (kind);
    // A count left from an overlay system that is gone starts again.
    if (count == 0 || manager->getByName (overlayName (kind)) == nullptr)
    {
        count = 0;
        // Ogre refuses a second element of the same name, so a panel left behind has to go first.
        if (manager->hasOverlayElement (panelName (kind)))
            manager->destroyOverlayElement (panelName (kind));
        auto* made = static_cast<Ogre::PanelOverlayElement*> (
            manager->createOverlayElement ("Panel", panelName (kind)));
        made->setMetricsMode (Ogre::GMM_RELATIVE);
        made->setPosition (0, 0);
        made->setDimensions (width, height);
        auto* shared = manager->create (overlayName (kind));
        shared->add2D (made);
        shared->setZOrder (kind == Kind::image ? 10 : 11);
    }
    ++count;
    panel = static_cast<Ogre::PanelOverlayElement*> (manager->getOverlayElement (panelName (kind)));
    overlay = manager->getByName (overlayName (kind));
    show (visible);
}

void TitlerOverlay::release()
{
    if (overlay == nullptr || manager == nullptr)
        return;
    auto* heldPanel = panel;
    auto* heldOverlay = overlay;
    // The members are cleared before anything is destroyed, so a repeated release, such as the
    // destructor's, returns at the top.
    panel = nullptr;
    overlay = nullptr;
    auto& count = holdersOf (kind);
    count = std::max (0, count - 1);
    if (count == 0)
    {
        // The overlay lets go of the panel first: its destructor would otherwise touch the freed panel.
        heldOverlay->remove2D (heldPanel);
        manager->destroyOverlayElement (heldPanel);
        manager->destroy (heldOverlay);
    }
}

void TitlerOverlay::show (bool shouldShow)
{
    if (overlay == nullptr)
        return;
    if (shouldShow)
        overlay->show();
    else
        overlay->hide();
}

bool TitlerOverlay::isShown() const
{
    return overlay != nullptr && overlay->isVisible();
}

} // namespace video
