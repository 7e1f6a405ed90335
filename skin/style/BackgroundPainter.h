#pragma once

#include "skin/style/LayoutColor.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

class LayoutComponentStyle;
class SkinSource;

/** Paints a widget's background: a colour (normal or active), a state image (normal, active, over,
    active-over) placed in the painter's area, and an overlay colour over both. Message thread. */
class BackgroundPainter
{
public:
    virtual ~BackgroundPainter() = default;

    /** Takes the set background colours, the background images (loaded through the source) and their
        alignment. */
    virtual void applyStyle (const LayoutComponentStyle& style, SkinSource* source);

    /** The painter's area, from the origin. */
    void setSize (int width, int height) noexcept { area = {0, 0, width, height}; }

    /** The colour setters, from colour texts; each marks its colour set. */
    void setColour (const juce::String& text) { colour = text; }
    void setActiveColour (const juce::String& text) { activeColour = text; }
    void setOverlayColour (const juce::String& text) { overlayColour = text; }
    void setActiveOverlayColour (const juce::String& text) { activeOverlayColour = text; }

    /** Loads the four state images through the source; none without a source or names; the placement goes
        back to centred at the image's own size. */
    void setImages (const juce::String& normal, const juce::String& active, const juce::String& over,
                    const juce::String& activeOver, SkinSource* source);

    /** Loads the normal image by name; true when the image changed. */
    bool setImageByName (const juce::String& name, SkinSource* source);

    /** Where the state image sits in the area. */
    void setImagePlacement (juce::RectanglePlacement placement) noexcept { imagePlacement = placement; }

    void setActive (bool isNowActive) noexcept { active = isNowActive; }
    bool isActive() const noexcept { return active; }
    void setMouseOver (bool isNowOver) noexcept { mouseOver = isNowOver; }
    void setEnabled (bool isNowEnabled) noexcept { enabled = isNowEnabled; }
    /** Opacity of the drawn state image. */
    void setOpacity (float newOpacity) noexcept { opacity = newOpacity; }

    /** The colour painted now (active or normal); transparent when none is set. */
    juce::Colour getCurrentColour() const noexcept;

    /** The state image shown now (see the state rule), or a null image. */
    juce::Image getCurrentImage() const;

    /** Width by height of the image shown now; 0 without one. */
    float getImageAspectRatio() const;

    /** Paints colour, image and overlay. */
    void paint (juce::Graphics& g) const;

protected:
    LayoutColor colour, activeColour, overlayColour, activeOverlayColour;
    juce::Image normalImage, activeImage, overImage, activeOverImage;
    juce::RectanglePlacement imagePlacement{juce::RectanglePlacement::centred |
                                            juce::RectanglePlacement::doNotResize};
    juce::Rectangle<int> area;
    bool active = false, mouseOver = false, enabled = true;
    float opacity = 1.0f;
};

/** A background painter of the style's button images: "button-normal", "button-down" (active),
    "button-over" and "button-down-over"; stretched over the area with "button-stretch-image", else fitted
    inside it. Message thread. */
class ButtonPainter : public BackgroundPainter
{
public:
    /** Loads the button images of the style through the source. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source) override;
};

/** The image placement of a style's alignment code (0 "left top" .. 8 "center bottom", 9 "fill"). */
juce::RectanglePlacement placementOfAlignment (int code, bool resize);

} // namespace maquillage
