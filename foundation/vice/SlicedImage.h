#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace vice
{

/** An image stretched to a target size by repeating one column and one row, drawn from a cached picture
    that is only made again after a change. Message thread, or any thread owning its own instance. */
class SlicedImage
{
public:
    /** No image, opacity 1, transparent overlay, no stretch, target 0 x 0. */
    SlicedImage() = default;

    /** Takes the image (the target becomes its size) and the stretch row and column (-1: none; both -1
        without an image). */
    void setImage (const juce::Image& newImage, int newStretchRow, int newStretchColumn);

    /** The size the image is stretched to. */
    void setTargetSize (int width, int height);

    /** The repeated row and column (-1: none). */
    void setStretch (int row, int column);

    /** The opacity (only whether it is above 0 matters to the cache) and the colour laid over the result.
        Marks nothing dirty: the next draw notices what changed. */
    void setOpacityAndColour (float newOpacity, juce::Colour newOverlay) noexcept;

    const juce::Image& getImage() const noexcept { return image; }
    float getOpacity() const noexcept { return opacity; }
    juce::Colour getOverlayColour() const noexcept { return overlay; }
    int getStretchRow() const noexcept { return stretchRow; }
    int getStretchColumn() const noexcept { return stretchColumn; }
    int getImageWidth() const noexcept { return image.isValid() ? image.getWidth() : 0; }
    int getImageHeight() const noexcept { return image.isValid() ? image.getHeight() : 0; }
    int getTargetWidth() const noexcept { return image.isValid() ? targetWidth : 0; }
    int getTargetHeight() const noexcept { return image.isValid() ? targetHeight : 0; }
    int getExtraWidth() const noexcept { return getTargetWidth() - getImageWidth(); }
    int getExtraHeight() const noexcept { return getTargetHeight() - getImageHeight(); }

    /** The image column shown at target column x. */
    int mapToImageX (int x) const noexcept { return mapToImage (x, stretchColumn, getExtraWidth()); }

    /** The image row shown at target row y. */
    int mapToImageY (int y) const noexcept { return mapToImage (y, stretchRow, getExtraHeight()); }

    /** A copy of the settings (image, stretch, target size, opacity, overlay), to be drawn afresh. */
    std::unique_ptr<SlicedImage> clone() const;

    /** Draws the stretched image at (0, 0), from the cache when nothing changed since the last draw. */
    void draw (juce::Graphics& g, juce::Point<int> origin);

    /** Whether the next draw makes the picture again; for tests. */
    bool isDirty() const noexcept { return dirty; }

    /** How many times the picture was made; for tests and benchmarks. */
    int getRebuildCount() const noexcept { return rebuilds; }

private:
    static int mapToImage (int value, int stretch, int extra) noexcept;
    void drawSlices (juce::Graphics& g) const;

    juce::Image image;
    float opacity = 1.0f;
    juce::Colour overlay;
    int targetWidth = 0, targetHeight = 0;
    int stretchColumn = -1, stretchRow = -1;
    juce::Image cache;
    juce::Colour lastOverlay;
    bool lastOpacityAboveZero = true;
    juce::Point<int> lastOrigin;
    bool dirty = true;
    int rebuilds = 0;
};

} // namespace vice
