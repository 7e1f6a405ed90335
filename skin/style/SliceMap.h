#pragma once

#include "skin/style/LayoutIntArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace maquillage
{

/** Eight cuts (X1..X4, Y1..Y4) that divide a picture into 5 x 5 cells: the first, middle and last columns
    and rows keep their size, the two between them stretch, so a decoration in the middle of an edge stays
    whole and centred. Message thread. */
class SliceMap
{
public:
    /** Stores the map and computes the cells for a picture of the size; missing cuts read 0, each cut is
        clamped to the picture's width (X) or height (Y), and nothing is sorted. */
    void setMap (const LayoutIntArray& newMap, int imageWidth, int imageHeight);

    /** The map last given. */
    const LayoutIntArray& getMap() const noexcept { return map; }

    /** The source cell at row r, column c (0..4). */
    juce::Rectangle<int> getCell (int row, int column) const noexcept { return cells[(size_t) (row * 5 + column)]; }

    /** The destination cell at row r, column c for a destination of the size, the bitmap rule (the fixed
        cells keep their size). */
    juce::Rectangle<int> getDestinationCell (int row, int column, int destWidth, int destHeight) const noexcept;

    /** Draws the sliced bitmap into (0, 0, destWidth, destHeight) at the context's opacity; cells with no
        positive source or destination size are skipped. */
    void drawImage (juce::Graphics& g, const juce::Image& image, int destWidth, int destHeight) const;

    /** Draws the sliced drawable into (0, 0, destWidth, destHeight) at full opacity, the fixed cells shrunk
        in proportion when they do not fit; a destination of no positive size draws nothing. */
    void drawDrawable (juce::Graphics& g, const juce::Drawable& drawable, int destWidth, int destHeight) const;

private:
    struct Grid
    {
        std::array<int, 6> x{}, y{};
    };

    static Grid layOut (const std::array<int, 5>& widths, const std::array<int, 5>& heights, int destWidth,
                        int destHeight) noexcept;
    std::array<int, 5> columnWidths() const noexcept;
    std::array<int, 5> rowHeights() const noexcept;

    std::array<juce::Rectangle<int>, 25> cells{};
    LayoutIntArray map;
};

} // namespace maquillage
