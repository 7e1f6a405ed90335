#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace vice
{

/** A child's rectangle relative to its parent: each coordinate absolute or a fraction of the parent,
    measured from the parent's start, end or centre, designating the child's start, end or centre; each
    size absolute, a fraction of the parent or the parent's size less an amount. Text form: four tokens
    such as "50%c 0 540 590". A plain value: any thread with its own copies. */
class RelativeBounds
{
public:
    enum : uint8_t
    {
        anchorStart = 1,
        anchorEnd = 2,
        anchorCentre = 4,
        fromStart = 8,
        fromEnd = 16,
        fromCentre = 32,
        proportional = 64
    };

    enum : uint8_t
    {
        fixedSize = 1,
        parentLess = 2,
        fractionOfParent = 4
    };

    /** (0, 0, 0, 0), absolute. */
    RelativeBounds() = default;

    /** Parsed from its text form; missing tokens count as empty. */
    explicit RelativeBounds (const juce::String& text);

    bool operator== (const RelativeBounds& other) const noexcept;
    bool operator!= (const RelativeBounds& other) const noexcept { return !(*this == other); }

    /** The text form. */
    juce::String toString() const;

    /** The rectangle against the parent's rectangle, rounded to whole pixels. */
    juce::Rectangle<int> getRectangle (juce::Rectangle<int> parent) const;

    /** The unrounded rectangle against the parent's rectangle. */
    void getRectangleDouble (juce::Rectangle<int> parent, double& xOut, double& yOut, double& widthOut,
                             double& heightOut) const;

    /** Sets the component's bounds against (0, 0, its parent's size). Message thread. */
    void applyToComponent (juce::Component& component) const;

    /** Stores the values that resolve to the bounds against the parent, keeping the modes. */
    void updateFrom (juce::Rectangle<int> bounds, juce::Rectangle<int> parent);

    /** As `updateFrom`, from unrounded values. */
    void updateFromDouble (double newX, double newY, double newWidth, double newHeight,
                           juce::Rectangle<int> parent);

    /** Updates from the component's bounds against (0, 0, its parent's size). Message thread. */
    void updateFromComponent (const juce::Component& component);

    /** Changes the modes and keeps the resolved rectangle where it is. */
    void setModes (uint8_t xAnchor, uint8_t xOrigin, uint8_t yAnchor, uint8_t yOrigin, uint8_t newWidthMode,
                   uint8_t newHeightMode, juce::Rectangle<int> parent);

    uint8_t getAnchorX() const noexcept { return xMode & 7; }
    uint8_t getOriginX() const noexcept { return xMode & 0x78; }
    uint8_t getAnchorY() const noexcept { return yMode & 7; }
    uint8_t getOriginY() const noexcept { return yMode & 0x78; }
    uint8_t getWidthMode() const noexcept { return widthMode; }
    uint8_t getHeightMode() const noexcept { return heightMode; }
    double getX() const noexcept { return x; }
    double getY() const noexcept { return y; }
    double getWidth() const noexcept { return width; }
    double getHeight() const noexcept { return height; }
    void setX (double newX) noexcept { x = newX; }
    void setY (double newY) noexcept { y = newY; }
    void setWidth (double newWidth) noexcept { width = newWidth; }
    void setHeight (double newHeight) noexcept { height = newHeight; }

    /** True when both coordinates are pixels from the start and both sizes are pixels. */
    bool isAbsolute() const noexcept;

private:
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    uint8_t xMode = anchorStart | fromStart;
    uint8_t yMode = anchorStart | fromStart;
    uint8_t widthMode = fixedSize;
    uint8_t heightMode = fixedSize;

    JUCE_LEAK_DETECTOR (RelativeBounds)
};

} // namespace vice
