/*
 * Sizes one square cell so that both counts fit into the component's smaller side, then centres
 * the block; the setters only store a count and repaint, so paint works everything out afresh.
 */
#include "librarywindows/GridPreview.h"

#include <cmath>

namespace torvane_engine
{

GridPreview::GridPreview (int columnCount, int rowCount) : columns (columnCount), rows (rowCount) {}

void GridPreview::setColumns (int count)
{
    columns = count;
    repaint();
}

void GridPreview::setRows (int count)
{
    rows = count;
    repaint();
}

void GridPreview::paint (juce::Graphics& g)
{
    if (columns < 1 || rows < 1)
        return;

    const auto w = getWidth(), h = getHeight();
    const auto side = juce::jmin (w, h);
    // n cells need n - 1 gaps, hence the added 3: a side of 310 with 8 columns gives 289 / 8,
    // floored to 36, and the block takes 8 * 36 + 21 = 309 pixels.
    const auto cx = (int)std::floor ((side - 3.0 * columns + 3.0) / columns);
    const auto cy = (int)std::floor ((side - 3.0 * rows + 3.0) / rows);
    const auto cell = juce::jmin (cx, cy);
    if (cell < 1)
        return;

    const auto x0 = w / 2 - (columns * cell + 3 * columns - 3) / 2;
    const auto y0 = h / 2 - (rows * (cell + 3) - 3) / 2;

    g.setColour (juce::Colours::white);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            g.fillRect (x0 + i * (cell + 3), y0 + j * (cell + 3), cell, cell);
}

} // namespace torvane_engine
