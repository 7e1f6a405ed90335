#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Ogre
{
class Material;
class Overlay;
class TextureUnitState;
class OverlayManager;
class PanelOverlayElement;
} // namespace Ogre

namespace video
{

/** One layer's hold on the overlay its kind shares: "TITLERIMAGE_OVERLAY" (z-order 10) with the panel
    "TITLERIMAGE", or "TITLERTEXT_OVERLAY" (z-order 11) with "TITLERTEXT". The first holder makes them, the
    last one destroys them. Render thread. */
class TitlerOverlay
{
public:
    /** The two kinds of layer. */
    enum class Kind
    {
        image,
        text
    };

    /** No hold yet on the kind's overlay of this manager (null: nothing is ever made). Render thread. */
    TitlerOverlay (Ogre::OverlayManager* overlayManager, Kind overlayKind) noexcept
        : manager (overlayManager), kind (overlayKind)
    {
    }

    /** Releases the hold. Render thread. */
    ~TitlerOverlay() { release(); }

    TitlerOverlay (const TitlerOverlay&) = delete;
    TitlerOverlay& operator= (const TitlerOverlay&) = delete;

    /** Releases an earlier hold, then holds the overlay, making it with a relative panel of that size at
        (0, 0) when nobody held it; shows it when visible, else hides it. Render thread. */
    void acquire (float width, float height, bool visible);

    /** Drops the hold; the last one destroys the panel, then the overlay. Render thread. */
    void release();

    /** Shows or hides the overlay, when held. Render thread. */
    void show (bool shouldShow);

    /** Whether the held overlay is shown. Render thread. */
    bool isShown() const;

    /** The held panel and overlay, or null. Render thread. */
    Ogre::PanelOverlayElement* getPanel() const noexcept { return panel; }
    Ogre::Overlay* getOverlay() const noexcept { return overlay; }

    /** The overlay manager, or null. Render thread. */
    Ogre::OverlayManager* getManager() const noexcept { return manager; }

    /** The layers holding the kind's overlay. Render thread. */
    static int getHolderCount (Kind kind) noexcept;

    /** Gives the material's first pass a texture unit for the named texture, blended by its alpha over
        the output, without depth or lighting; answers the unit. Render thread. */
    static Ogre::TextureUnitState* prepareMaterial (Ogre::Material& material,
                                                    const juce::String& textureName);

    /** Removes the texture and the material of that name, then empties the name. Render thread. */
    static void removeTextureAndMaterial (juce::String& name);

    /** The panel's top left for its size and JUCE justification flags (left and top tested first). Any
        thread. */
    static juce::Point<float> placeFor (int flags, float width, float height) noexcept;

    /** The overlay's and the panel's names of the kind. Any thread. */
    static const char* overlayName (Kind kind) noexcept;
    static const char* panelName (Kind kind) noexcept;

private:
    Ogre::OverlayManager* const manager;
    const Kind kind;
    Ogre::PanelOverlayElement* panel = nullptr;
    Ogre::Overlay* overlay = nullptr;
};

} // namespace video
