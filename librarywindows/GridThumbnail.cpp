/*
 * Fits the grid to a fixed 30-pixel square, so a larger drawing size moves the centre of the
 * squares but does not enlarge them.
 */
#include "librarywindows/GridThumbnail.h"

#include <cmath>

namespace torvane_engine
{

juce::Image GridThumbnail::make (int columns, int rows)
{
    juce::Image image (juce::Image::ARGB, kSize, kSize, true);
    juce::Graphics g (image);
    draw (g, kSize, columns, rows);
    return image;
}

void GridThumbnail::draw (juce::Graphics& g, int size, int columns, int rows)
{
    if (columns < 1 || rows < 1)
        return;

    // 31 is the 30 pixels plus the gap the last cell does not need: 8 columns give 23 / 8, so
    // cells of 2 pixels. From 16 columns or rows on the result is 0 and nothing is drawn.
    const auto cx = (int)std::floor ((31.0 - columns) / columns);
    const auto cy = (int)std::floor ((31.0 - rows) / rows);
    const auto cell = juce::jmin (cx, cy);
    if (cell < 1)
        return;

    const auto middle = juce::roundToInt ((size - kSize) / 2.0) + kSize / 2;
    const auto x0 = middle - (columns + cell * columns - 1) / 2;
    const auto y0 = middle - (rows + cell * rows - 1) / 2;

    g.setColour (juce::Colours::white);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            g.fillRect (x0 + i * (cell + 1), y0 + j * (cell + 1), cell, cell);
}

} // namespace torvane_engine
