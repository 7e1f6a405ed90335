#pragma once

#include "video/titler/TitlerOverlay.h"

#include <juce_graphics/juce_graphics.h>

#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>

namespace Ogre
{
class OverlayManager;
class TextureUnitState;
} // namespace Ogre

namespace video
{

/** The titler's title over the output: a text rasterised once per change (font, outline, colours, scale,
    output size) into a texture on the shared text overlay's panel, which scrolls by the titler settings'
    speeds. Render thread. */
class TitlerTextLayer
{
public:
    /** A layer without text, hidden, for that overlay manager (null: the layer draws nothing). Render
        thread. */
    explicit TitlerTextLayer (Ogre::OverlayManager* manager);

    /** Releases the shared overlay and removes the text's texture and material. Render thread. */
    ~TitlerTextLayer();

    TitlerTextLayer (const TitlerTextLayer&) = delete;
    TitlerTextLayer& operator= (const TitlerTextLayer&) = delete;

    /** Holds the overlay, rasterises the text and lays out; a text that gives no pixels, or whose image
        would pass the largest texture size, leaves no content and the overlay hidden. Render thread. */
    void setText (const juce::String& text);

    /** Stores the flag; the overlay shows when it is set and there is text. Whether it shows. Render thread.
     */
    bool setVisible (bool flag);

    /** The stored flag. Render thread. */
    bool isVisible() const noexcept { return visible; }

    /** Whether the overlay shows a text. Render thread. */
    bool isShown() const;

    /** Whether a text was rasterised. Render thread. */
    bool hasContent() const noexcept { return content; }

    /** The text last given. Render thread. */
    const juce::String& getText() const noexcept { return text; }

    /** Write the shared setting, rasterise the text again and lay out. Colours are eight hex digits,
        alpha first. Render thread. */
    void setTextScale (float value);
    void setOutlineThickness (float value);
    void setJustification (int flags);
    void setTextColour (const juce::String& hex);
    void setOutlineColour (const juce::String& hex);
    void setFontName (const juce::String& name);
    void setFontStyle (int flags);

    /** Writes the text opacity and lays out. Render thread. */
    void setOpacity (float value);

    /** Write the scroll speeds only. Render thread. */
    void setScrollSpeedX (float value);
    void setScrollSpeedY (float value);

    /** Per frame: rasterises again for a new output size, then scrolls. Render thread. */
    void update (int outputWidth, int outputHeight, float secondsSinceLastFrame);

    /** Whether the output must be drawn again: a change since the last call, or a visible scrolling text.
        Render thread. */
    bool needsRedraw();

    /** Sizes and places the panel for the overlay manager's viewport. Render thread. */
    void layout();

    /** The text's size in lines, and the panel's size after layout. Render thread. */
    float getRelativeWidth() const noexcept { return relativeWidth; }
    float getRelativeHeight() const noexcept { return relativeHeight; }
    float getPanelWidth() const noexcept { return panelWidth; }
    float getPanelHeight() const noexcept { return panelHeight; }

    /** The font height the text was last rasterised at, and the image's size. Render thread. */
    float getFontHeight() const noexcept { return fontHeight; }
    juce::Point<int> getImageSize() const noexcept { return imageSize; }

    /** The held overlay. Render thread. */
    const TitlerOverlay& getOverlay() const noexcept { return overlay; }

    /** The text's material and texture name. Render thread. */
    const juce::String& getMaterialName() const noexcept { return materialName; }

    /** The largest texture side the render system takes (8192 when it cannot be asked). Render thread. */
    static int getMaxTextureSize();

private:
    void render();
    void removeMaterial();
    void scroll (float seconds);

    TitlerOverlay overlay;
    Ogre::MaterialPtr material;
    Ogre::TexturePtr texture;
    Ogre::TextureUnitState* textureUnit = nullptr;
    bool visible = false;
    bool content = false;
    juce::String materialName;
    juce::String text;
    float relativeWidth = 1.0f, relativeHeight = 1.0f;
    float panelWidth = 1.0f, panelHeight = 1.0f;
    int referenceWidth = 100, referenceHeight = 100;
    bool changed = true;
    float fontHeight = 0.0f;
    juce::Point<int> imageSize;
};

} // namespace video
