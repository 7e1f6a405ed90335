/*
 * Draws an image at another size by extending it at one row and one column, while the parts around
 * them keep their pixels. `cutAxis` splits each axis into bands, `drawSlices` pairs rows with
 * columns and `drawPiece` fills one pair. The result is cached: changes to the image, target or
 * stretch mark it dirty, `draw` itself notices a changed overlay, and it rebuilds the cache only
 * when that is dirty or no longer fits the target.
 */
#include "foundation/vice/SlicedImage.h"

#include <vector>

namespace vice
{

namespace
{

    /** One band of an axis: where it comes from in the image and where it goes in the target. */
    struct Segment
    {
        int sourceOffset, sourceLength, targetOffset, targetLength;
    };

    /** Cuts an axis of image length `length` stretched to `target` at `stretch`; `shiftLast` makes the last
        band start at stretch + extra even when the extra is negative (the vertical rule). */
    std::vector<Segment> cutAxis (int length, int target, int stretch, bool shiftLast)
    {
        // Without a stretch line the whole axis is one band.
        if (stretch < 0)
            return {{0, length, 0, target}};

        stretch = juce::jmin (stretch, length);
        // Length 10, target 16 and stretch 4 give an extra of 6: pixels 0-3 stay, pixel 4 covers
        // 4-9, and pixels 4-9 move to 10-15.
        const auto extra = target - length;
        std::vector<Segment> segments;
        segments.push_back ({0, stretch, 0, stretch});
        if (extra > 0)
            segments.push_back ({stretch, 1, stretch, extra});
        // With target 7 instead, the extra is -3: a last row band starts at 1, over the first one,
        // and keeps its bottom edge in view, while a last column band stays at 4 and is cut off at
        // the target's edge.
        const auto lastOffset = stretch + (extra > 0 || shiftLast ? extra : 0);
        segments.push_back ({stretch, length - stretch, lastOffset, length - stretch});
        return segments;
    }

    void drawPiece (juce::Graphics& g, const juce::Image& image, const Segment& across, const Segment& down)
    {
        const auto sx = across.sourceOffset, sy = down.sourceOffset;
        const auto sw = across.sourceLength, sh = down.sourceLength;
        const auto tx = across.targetOffset, ty = down.targetOffset;
        const auto tw = across.targetLength, th = down.targetLength;

        if ((sw == tw && sh == th) || (tw > sw && th > sh))
        {
            g.drawImage (image, tx, ty, tw, th, sx, sy, sw, sh);
        }
        else if (tw > sw && th <= sh)
        {
            // Tiles across and trims the last tile: a source of 10 over 25 gives 10, 10 and 5.
            for (int x = 0; x < tw; x += sw)
            {
                const auto width = juce::jmin (sw, tw - x);
                g.drawImage (image, tx + x, ty, width, th, sx, sy, width, sh);
            }
        }
        else if (th > sh && tw <= sw)
        {
            for (int y = 0; y < th; y += sh)
            {
                const auto height = juce::jmin (sh, th - y);
                g.drawImage (image, tx, ty + y, tw, height, sx, sy, sw, height);
            }
        }
    }

} // namespace

void SlicedImage::setImage (const juce::Image& newImage, int newStretchRow, int newStretchColumn)
{
    // JUCE compares the shared pixel data by identity, so painting into the same image does not
    // count as a change. A new image resets the target, so a custom size has to be set after it.
    if (newImage != image)
    {
        image = newImage;
        targetWidth = getImageWidth();
        targetHeight = getImageHeight();
        dirty = true;
    }
    if (image.isValid())
        setStretch (newStretchRow, newStretchColumn);
    else
        setStretch (-1, -1);
}

void SlicedImage::setTargetSize (int width, int height)
{
    if (width == targetWidth && height == targetHeight)
        return;
    targetWidth = width;
    targetHeight = height;
    dirty = true;
}

void SlicedImage::setStretch (int row, int column)
{
    if (row == stretchRow && column == stretchColumn)
        return;
    stretchRow = row;
    stretchColumn = column;
    dirty = true;
}

void SlicedImage::setOpacityAndColour (float newOpacity, juce::Colour newOverlay) noexcept
{
    opacity = newOpacity;
    overlay = newOverlay;
}

// Undoes the band offsets: with stretch 4 and extra 6, 3 stays 3, 7 falls in the repeated part and
// gives 4, and 12 gives 6.
int SlicedImage::mapToImage (int value, int stretch, int extra) noexcept
{
    if (stretch < 0 || value < stretch)
        return value;
    if (value < stretch + extra)
        return stretch;
    return value - extra;
}

std::unique_ptr<SlicedImage> SlicedImage::clone() const
{
    auto copy = std::make_unique<SlicedImage>();
    copy->opacity = opacity;
    copy->overlay = overlay;
    copy->image = image;
    copy->stretchRow = stretchRow;
    copy->stretchColumn = stretchColumn;
    copy->targetWidth = targetWidth;
    copy->targetHeight = targetHeight;
    copy->dirty = true;
    return copy;
}

void SlicedImage::draw (juce::Graphics& g, juce::Point<int> origin)
{
    if (image.isNull())
        return;

    const auto opacityAboveZero = opacity > 0.0f;
    if (origin != lastOrigin || overlay != lastOverlay || opacityAboveZero != lastOpacityAboveZero)
        dirty = true;
    lastOrigin = origin;
    lastOverlay = overlay;
    lastOpacityAboveZero = opacityAboveZero;

    if (targetWidth <= 0 || targetHeight <= 0)
        return;

    const auto cacheFits =
        cache.isValid() && cache.getWidth() == targetWidth && cache.getHeight() == targetHeight;
    if (cacheFits && dirty)
    {
        // Cleared first, as translucent slices would otherwise blend with the old ones.
        cache.clear (cache.getBounds());
    }
    else if (!cacheFits)
    {
        cache = juce::Image (juce::Image::ARGB, targetWidth, targetHeight, true);
        dirty = true;
    }

    if (dirty)
    {
        if (image.getWidth() != 0 && image.getHeight() != 0)
        {
            juce::Graphics cacheGraphics (cache);
            drawSlices (cacheGraphics);
            if (!overlay.isTransparent())
                cacheGraphics.fillAll (overlay);
        }
        dirty = false;
        ++rebuilds;
    }

    g.drawImageAt (cache, 0, 0);
}

void SlicedImage::drawSlices (juce::Graphics& g) const
{
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto across = cutAxis (image.getWidth(), targetWidth, stretchColumn, false);
    const auto down = cutAxis (image.getHeight(), targetHeight, stretchRow, true);
    // Rows run from top to bottom, so an overlapping last row lands on the first. Empty bands,
    // such as the first one at stretch 0, are skipped.
    for (const auto& row : down)
        for (const auto& column : across)
            if (column.targetLength > 0 && row.targetLength > 0 && column.sourceLength > 0 &&
                row.sourceLength > 0)
                drawPiece (g, image, column, row);
}

} // namespace vice
