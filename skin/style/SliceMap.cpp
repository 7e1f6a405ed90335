/*
 * Cuts a picture into a 5 x 5 grid and paints it at another size, letting rows and columns 1 and 3
 * take up the difference. setMap computes the source cells that the drawing methods read, so it
 * must run first, with the size of the picture drawn later. layOut supplies the destination edges
 * for both paths: the bitmap path keeps the fixed sizes, while the drawable path first shrinks
 * them until they fit.
 */
#include "skin/style/SliceMap.h"

#include <algorithm>
#include <cmath>

namespace maquillage
{

void SliceMap::setMap (const LayoutIntArray& newMap, int imageWidth, int imageHeight)
{
    // The map is kept as given; only the cells computed from it are clamped.
    map = newMap;

    // A skin's cuts are outside input: each is kept within the picture, so that no cell arithmetic
    // overflows.
    imageWidth = std::max (0, imageWidth);
    imageHeight = std::max (0, imageHeight);
    // jlimit needs an upper limit of at least 0, hence the two max calls first.
    const auto x = [&] (int index) { return juce::jlimit (0, imageWidth, map.get (index)); };
    const auto y = [&] (int index) { return juce::jlimit (0, imageHeight, map.get (index)); };
    // Cuts 10, 40, 60, 90 in a picture 100 wide give columns of 10, 30, 20, 30 and 10. Cuts out of
    // order, such as 40 then 10, give a negative width, and drawing skips that cell.
    const int columnEdges[] = {0, x (0), x (1), x (2), x (3), imageWidth};
    const int rowEdges[] = {0, y (4), y (5), y (6), y (7), imageHeight};

    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            cells[(size_t) (r * 5 + c)] = {columnEdges[c], rowEdges[r], columnEdges[c + 1] - columnEdges[c],
                                          rowEdges[r + 1] - rowEdges[r]};
}

// Row 0 is enough, as all rows share the same column edges.
std::array<int, 5> SliceMap::columnWidths() const noexcept
{
    std::array<int, 5> widths{};

    for (int c = 0; c < 5; ++c)
        widths[(size_t) c] = cells[(size_t) c].getWidth();

    return widths;
}

std::array<int, 5> SliceMap::rowHeights() const noexcept
{
    std::array<int, 5> heights{};

    for (int r = 0; r < 5; ++r)
        heights[(size_t) r] = cells[(size_t) (r * 5)].getHeight();

    return heights;
}

// Reads only the fixed sizes w[0], w[2], w[4] and their row counterparts. Fixed sizes 10, 20, 30
// in a length of 200 show the difference between the axes: as columns, s1 is 100 - 10 - 10 = 80
// and the middle sits at 90..110, centred; as rows, t1 is 140 / 2 = 70 and the middle sits at
// 80..100.
SliceMap::Grid SliceMap::layOut (const std::array<int, 5>& w, const std::array<int, 5>& h, int destWidth,
                                 int destHeight) noexcept
{
    // The middle column is centred; the two stretch rows share the free height half and half.
    const auto s1 = (int) ((double) destWidth * 0.5 - w[0] - w[2] * 0.5);
    // The cast drops a half pixel, which the second stretch row receives: 61 free pixels split
    // into 30 and 31.
    const auto t1 = (int) ((destHeight - h[0] - h[2] - h[4]) * 0.5);
    Grid grid;
    grid.x = {0, w[0], w[0] + s1, w[0] + s1 + w[2], destWidth - w[4], destWidth};
    grid.y = {0, h[0], h[0] + t1, h[0] + t1 + h[2], destHeight - h[4], destHeight};
    return grid;
}

// Fixed cells are not shrunk here. Columns 10, 20, 10 in a width of 30 give both stretch columns
// -5, so the fixed ones overlap.
juce::Rectangle<int> SliceMap::getDestinationCell (int row, int column, int destWidth, int destHeight) const noexcept
{
    const auto w = columnWidths();
    const auto h = rowHeights();
    const auto grid = layOut (w, h, destWidth, destHeight);
    const auto s1 = grid.x[2] - grid.x[1];
    // The second stretch column takes the remainder, so the five widths always add up to
    // destWidth.
    const auto s3 = destWidth - w[0] - w[2] - w[4] - s1;
    const auto t1 = grid.y[2] - grid.y[1];
    const auto t3 = (destHeight - h[0] - h[2] - h[4]) - t1;
    const int widths[] = {w[0], s1, w[2], s3, w[4]};
    const int heights[] = {h[0], t1, h[2], t3, h[4]};
    return {grid.x[(size_t) column], grid.y[(size_t) row], widths[column], heights[row]};
}

void SliceMap::drawImage (juce::Graphics& g, const juce::Image& image, int destWidth, int destHeight) const
{
    for (int r = 0; r < 5; ++r)
    {
        for (int c = 0; c < 5; ++c)
        {
            const auto source = getCell (r, c);
            const auto destination = getDestinationCell (r, c, destWidth, destHeight);

            if (source.getWidth() <= 0 || source.getHeight() <= 0 || destination.getWidth() <= 0
                || destination.getHeight() <= 0)
                continue;

            g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(),
                         destination.getHeight(), source.getX(), source.getY(), source.getWidth(),
                         source.getHeight(), false);
        }
    }
}

void SliceMap::drawDrawable (juce::Graphics& g, const juce::Drawable& drawable, int destWidth, int destHeight) const
{
    if (destWidth <= 0 || destHeight <= 0)
        return;

    // Working copies: the shrinking below must not alter the stored cells, which are still needed
    // as sources.
    auto w = columnWidths();
    auto h = rowHeights();

    auto positive = [] (int v) { return juce::jmax (0, v); };
    auto scaled = [&positive] (int v, double factor) { return positive ((int) std::lround (v * factor)); };

    // A negative size from unordered cuts would lower the sums below and hide that the other cells
    // do not fit.
    for (auto* side : {&w[0], &w[2], &w[4], &h[0], &h[2], &h[4]})
        *side = positive (*side);

    // At most one pass of each kind: a pass makes its own sum fit exactly, so only the other kind can still
    // be too large afterwards.
    bool widthsShrunk = false, heightsShrunk = false;

    for (;;)
    {
        const auto fixedWidth = w[0] + w[2] + w[4];
        const auto fixedHeight = h[0] + h[2] + h[4];

        if (fixedWidth > destWidth && !widthsShrunk)
        {
            // Both axes shrink by the one factor, so corners keep their proportions. Fixed sizes
            // 10, 20, 10 on both axes drawn into 20 x 100 become 5, 10, 5 on both.
            const auto factor = (double) destWidth / fixedWidth;
            w[0] = scaled (w[0], factor);
            w[2] = scaled (w[2], factor);
            h[0] = scaled (h[0], factor);
            h[2] = scaled (h[2], factor);
            h[4] = scaled (h[4], factor);
            // The last column takes the remainder instead of its own rounding: 5, 5, 5 into 10
            // gives 3, 3 and 4.
            w[4] = positive (destWidth - w[0] - w[2]);
            widthsShrunk = true;
        }
        else if (fixedHeight > destHeight && !heightsShrunk)
        {
            const auto factor = (double) destHeight / fixedHeight;
            w[0] = scaled (w[0], factor);
            w[2] = scaled (w[2], factor);
            w[4] = scaled (w[4], factor);
            h[0] = scaled (h[0], factor);
            h[2] = scaled (h[2], factor);
            h[4] = positive (destHeight - h[0] - h[2]);
            heightsShrunk = true;
        }
        else
        {
            break;
        }
    }

    // What rounding may leave over is clamped to the destination.
    w[2] = juce::jmin (w[2], destWidth);
    // The middle is served first. Widths 1, 1, 0 into 1 both round 0.5 up to 1; the middle keeps
    // its pixel and the first column drops to 0.
    w[0] = juce::jmin (w[0], destWidth - w[2]);
    w[4] = juce::jmin (w[4], destWidth - w[0] - w[2]);
    h[2] = juce::jmin (h[2], destHeight);
    h[0] = juce::jmin (h[0], destHeight - h[2]);
    h[4] = juce::jmin (h[4], destHeight - h[0] - h[2]);

    const auto grid = layOut (w, h, destWidth, destHeight);

    for (int r = 0; r < 5; ++r)
    {
        for (int c = 0; c < 5; ++c)
        {
            // Sizes are differences of shared edges, so neighbouring cells meet without a gap.
            const juce::Rectangle<int> destination (grid.x[(size_t) c], grid.y[(size_t) r],
                                                    grid.x[(size_t) c + 1] - grid.x[(size_t) c],
                                                    grid.y[(size_t) r + 1] - grid.y[(size_t) r]);
            const auto source = getCell (r, c);

            // An empty stretch cell of the source draws nothing, as the bitmap path does.
            if (destination.getWidth() <= 0 || destination.getHeight() <= 0 || source.getWidth() <= 0
                || source.getHeight() <= 0)
                continue;

            // Each cell draws the whole drawable, and the clip lets only its own part through. The
            // saved state restores the clip after the cell; otherwise the clips would intersect
            // until nothing was left.
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (destination);
            // Maps the source cell exactly onto the destination, scaling each axis on its own: a
            // cell 30 wide shown 80 wide is scaled by 80 / 30 across, whatever its height does.
            const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                       .getTransformToFit (source.toFloat(), destination.toFloat());
            drawable.draw (g, 1.0f, transform);
        }
    }
}

} // namespace maquillage
