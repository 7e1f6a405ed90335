#pragma once

#include "skin/style/LayoutBool.h"
#include "skin/style/LayoutColor.h"
#include "skin/style/LayoutIntArray.h"
#include "skin/style/LayoutRepeatType.h"
#include "skin/style/SliceMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

namespace maquillage
{

class LayoutComponentStyle;
class SkinSource;

/** Paints a widget's background from its style: a colour or gradient by state, a bitmap or vector picture
    per state (placed, stretched, tiled or sliced), and an overlay colour on top; optionally with a colour
    key that turns a chosen colour transparent. A value member of its widget. Message thread. */
class BackgroundPainter
{
public:
    BackgroundPainter() = default;
    virtual ~BackgroundPainter() = default;

    /** Takes the background part of a style: colours, pictures through the source, slice map, repeat,
        placement and stretch. */
    virtual void applyStyle (const LayoutComponentStyle& style, SkinSource* source);

    /** Loads the four state pictures by name through the source: drawables when the normal (or else the
        active) name ends in "svg" or holds "?", else bitmaps, where the over pictures need an active one.
        Names equal to the last ones change nothing. */
    virtual void setImages (const juce::String& normal, const juce::String& active, SkinSource* source,
                            const juce::String& over, const juce::String& activeOver);

    /** The paint area; the gradient follows it. */
    void setSize (int newWidth, int newHeight);

    void setActive (bool isNowActive);
    bool isActive() const noexcept { return active; }
    void setMouseOver (bool isNowOver) noexcept { mouseOver = isNowOver; }
    bool isMouseOver() const noexcept { return mouseOver; }
    void setEnabled (bool isNowEnabled) noexcept { enabled = isNowEnabled; }
    bool isEnabled() const noexcept { return enabled; }
    /** Scales the fills and the pictures (not the overlay). */
    void setOpacity (float newOpacity) noexcept { opacity = newOpacity; }

    void setPlacement (juce::RectanglePlacement newPlacement) noexcept { placement = newPlacement; }
    juce::RectanglePlacement getPlacement() const noexcept { return placement; }

    /** A map with numbers slices the current picture from now on; an empty one stops slicing. */
    void setSliceMap (const LayoutIntArray& map);

    /** Replaces the four state images (a null image clears its slot) and rebuilds the keyed copies. */
    void setStateImages (const juce::Image& normal, const juce::Image& activeImage, const juce::Image& over,
                         const juce::Image& activeOver);

    /** Takes ownership of the four state drawables; true when a slot changed. A new normal drawable with a
        "slice-map" property slices itself. */
    bool setStateDrawables (juce::Drawable* normal, juce::Drawable* activeDrawable, juce::Drawable* over,
                            juce::Drawable* activeOver);

    /** Loads the normal image by name (cleared without a source); true when the image changed. */
    bool loadImage (const juce::String& name, SkinSource* source);

    /** The normal image; false only when it is the same non-null image. */
    bool setImage (const juce::Image& image);

    /** Colour texts for the plain, active and the two overlay colours. */
    void setColour (const juce::String& text) { colour = text; }
    void setActiveColour (const juce::String& text) { activeColour = text; }
    void setOverlayColour (const juce::String& text) { overlayColour = text; }
    void setActiveOverlayColour (const juce::String& text) { activeOverlayColour = text; }

    /** The colour of the current state's chain, transparent black when none is set. */
    juce::Colour getCurrentColour() const noexcept;

    /** The current state's image (keyed when the key is on), or a null image. */
    juce::Image getCurrentImage() const;

    /** The current state's drawable, or null. */
    juce::Drawable* getCurrentDrawable() const noexcept;

    /** Width by height of the current drawable (a composite) or image, 0 without one or for a zero height;
        the height goes to the pointer when given. */
    float getImageAspectRatio (int* pictureHeight = nullptr) const;

    /** Adds a path to the clip of every paint. */
    void setClipPath (const juce::Path& path);

    /** A transform for every paint; the identity removes it. */
    void setTransform (const juce::AffineTransform& newTransform);

    /** Draws the keyed copies or the plain images; true when it changed. */
    bool setKeyEnabled (bool shouldBeEnabled) noexcept;
    /** Index 0 the inner, 1 the outer chroma distance threshold. */
    void setKeyThreshold (int index, float threshold);
    /** The threshold of the index (0 or 1; 0 for another index). */
    float getKeyThreshold (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, 2) ? keyThresholds[static_cast<size_t> (index)] : 0.0f;
    }
    /** The colour made transparent; true when it changed. */
    bool setKeyColour (juce::Colour newColour);
    juce::Colour getKeyColour() const noexcept { return keyColour; }

    /** Paints fill, picture and overlay into the area. */
    void paint (juce::Graphics& g) const;

protected:
    enum Slot
    {
        normalSlot = 0,
        activeSlot = 1,
        overSlot = 2,
        activeOverSlot = 3
    };

    /** The slots tried for the current state, first present wins. */
    std::array<int, 3> currentChain (int& length) const noexcept;

    void rebuildGradient();
    void rebuildKeyedImages();
    void clearPictures();

    SliceMap sliceMap;
    int width = 0, height = 0;
    LayoutRepeatType repeat;
    std::optional<juce::ColourGradient> gradient, activeGradient; // the plain pair's and the active pair's
    LayoutColor colour, activeColour, overColour, activeOverColour, gradientColour, activeGradientColour;
    LayoutBool gradientIsRadial;
    LayoutColor overlayColour, activeOverlayColour;
    float opacity = 1.0f;
    bool active = false, mouseOver = false, sliced = false, enabled = true;
    std::array<juce::Image, 4> images, keyedImages;
    std::array<std::unique_ptr<juce::Drawable>, 4> drawables;
    std::array<juce::Rectangle<int>, 4> naturalSizes;
    std::array<juce::String, 4> imageNames;
    juce::RectanglePlacement placement{juce::RectanglePlacement::centred};
    bool hasClipPath = false;
    juce::Path clipPath;
    juce::String loadedImageName;
    std::optional<juce::AffineTransform> transform;
    bool keyEnabled = false;
    juce::Colour keyColour;
    std::array<float, 2> keyThresholds{0.0f, 0.0f};
};

/** The background painter of a button's face: "button-normal", "button-down" (active), "button-over",
    "button-down-over", "button-map" and "button-align"; a vector face is always centred and fitted.
    Message thread. */
class ButtonPainter : public BackgroundPainter
{
public:
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source) override;
};

} // namespace maquillage
