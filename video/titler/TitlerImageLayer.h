#pragma once

#include "video/titler/TitlerOverlay.h"

#include <juce_core/juce_core.h>

#include <OGRE/OgreMaterial.h>

namespace Ogre
{
class OverlayManager;
class TextureUnitState;
} // namespace Ogre

namespace video
{

/** The titler's picture over the output (a logo): a picture file on the shared image overlay's panel,
    sized and placed from the titler settings and the output size. Render thread. */
class TitlerImageLayer
{
public:
    /** A layer without picture, hidden, for that overlay manager (null: the layer draws nothing). Render
        thread. */
    explicit TitlerImageLayer (Ogre::OverlayManager* manager);

    /** Releases the shared overlay and removes the picture's texture and material. Render thread. */
    ~TitlerImageLayer();

    TitlerImageLayer (const TitlerImageLayer&) = delete;
    TitlerImageLayer& operator= (const TitlerImageLayer&) = delete;

    /** Holds the overlay and loads the picture; a missing or undecodable file, or a path without ".",
        leaves no content and the overlay hidden. Render thread. */
    void setImage (const juce::String& path);

    /** Stores the flag; the overlay shows when it is set and there is a picture. Whether it shows. Render
        thread. */
    bool setVisible (bool flag);

    /** The stored flag. Render thread. */
    bool isVisible() const noexcept { return visible; }

    /** Whether the overlay shows a picture. Render thread. */
    bool isShown() const;

    /** Whether a picture is loaded. Render thread. */
    bool hasContent() const noexcept { return content; }

    /** The path last given. Render thread. */
    const juce::String& getImagePath() const noexcept { return imagePath; }

    /** Lays out again when the output size changed. Render thread. */
    void setOutputSize (int width, int height);

    /** Write the shared setting and lay out. Render thread. */
    void setScale (float value);
    void setOpacity (float value);
    void setJustification (int flags);

    /** Whether the layer changed since the last call; clears it. Render thread. */
    bool takeChanged() noexcept { return std::exchange (changed, false); }

    /** Sizes and places the panel for the output. Render thread. */
    void layout();

    /** The picture's size with its longer side 1. Render thread. */
    float getRelativeWidth() const noexcept { return relativeWidth; }
    float getRelativeHeight() const noexcept { return relativeHeight; }

    /** The held overlay (panel and overlay pointers, null when not held). Render thread. */
    const TitlerOverlay& getOverlay() const noexcept { return overlay; }

    /** The picture's material and texture name. Render thread. */
    const juce::String& getMaterialName() const noexcept { return materialName; }

private:
    void removeMaterial();

    TitlerOverlay overlay;
    Ogre::MaterialPtr material;
    Ogre::TextureUnitState* textureUnit = nullptr;
    bool visible = false;
    bool content = false;
    juce::String materialName;
    juce::String imagePath;
    float relativeWidth = 1.0f, relativeHeight = 1.0f;
    int outputWidth = 100, outputHeight = 100;
    bool changed = true;
};

} // namespace video
