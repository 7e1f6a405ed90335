/*
 * Compares drawn grid figures with the pixels that plain arithmetic predicts. The thumbnail picks
 * a cell size from the column and row counts, leaves one pixel between cells and centres the
 * figure, either in its own 30 pixel image or in a taller drawing area. Zero or negative counts
 * must leave the image transparent.
 */
#include "librarywindows/GridThumbnail.h"

#include "librarywindows/GridPreview.h"

#include <gtest/gtest.h>

namespace grid_thumbnail_test
{

bool thumbnailIsSet (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() == 255;
}

TEST (GridThumbnail, DrawsTheGridWithOnePixelGapsCentredInThirtyPixels)
{
    struct Case
    {
        int columns, rows, cell, origin;
    };
    // Eight cells of 2 with 7 gaps take 23 pixels and start at 15 - 11 = 4; four cells of 6 with 3
    // gaps take 27 and start at 15 - 13 = 2.
    for (const auto& c : {Case{8, 8, 2, 4}, Case{4, 4, 6, 2}})
    {
        const auto image = torvane_engine::GridThumbnail::make (c.columns, c.rows);
        EXPECT_EQ (image.getWidth(), 30);
        EXPECT_EQ (image.getHeight(), 30);
        EXPECT_TRUE (image.hasAlphaChannel());
        int set = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
            {
                const auto ix = (x - c.origin) / (c.cell + 1), iy = (y - c.origin) / (c.cell + 1);
                // The tests against the origin are needed because integer division rounds towards
                // zero: with origin 4, x = 3 gives -1 / 3 = 0, which would pass for column 0.
                const auto inside = x >= c.origin && y >= c.origin && ix < c.columns && iy < c.rows &&
                                    (x - c.origin) % (c.cell + 1) < c.cell &&
                                    (y - c.origin) % (c.cell + 1) < c.cell;
                EXPECT_EQ (thumbnailIsSet (image, x, y), inside) << c.columns << " at " << x << ", " << y;
                set += inside ? 1 : 0;
            }
        EXPECT_EQ (set, c.columns * c.rows * c.cell * c.cell);
    }
}

TEST (GridThumbnail, DrawsNothingWithoutColumnsOrRows)
{
    for (const auto& [columns, rows] : {std::pair{0, 4}, {4, 0}, {-1, -1}})
    {
        const auto image = torvane_engine::GridThumbnail::make (columns, rows);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << columns << " x " << rows;
    }
}

TEST (GridThumbnail, ARowHeightDrawingCentresTheSameFigure)
{
    juce::Image image (juce::Image::ARGB, 38, 38, true);
    {
        // The inner scope ends the drawing context before the pixels are read.
        juce::Graphics g (image);
        torvane_engine::GridThumbnail::draw (g, 38, 8, 8);
    }
    // near((38 - 30) / 2) + 15 = 19: the 8 x 8 figure starts at 19 - 11 = 8.
    EXPECT_TRUE (thumbnailIsSet (image, 8, 8));
    EXPECT_FALSE (thumbnailIsSet (image, 7, 8));
    // The eighth cell starts at 8 + 7 * 3 = 29 and covers 29 and 30, so this is the figure's last
    // pixel.
    EXPECT_TRUE (thumbnailIsSet (image, 8 + 21 + 1, 8 + 22));
}

TEST (GridPreview, PaintsNothingWithoutColumns)
{
    torvane_engine::GridPreview preview (0, 8);
    preview.setSize (310, 440);
    juce::Image image (juce::Image::ARGB, 310, 440, true);
    {
        juce::Graphics g (image);
        preview.paintEntireComponent (g, true);
    }
    // In a preview of this size with 8 x 8 cells, the first cell's corner lies at this point.
    EXPECT_EQ (image.getPixelAt (1, 66).getAlpha(), 0);
    preview.setColumns (2);
    EXPECT_EQ (preview.getColumns(), 2);
}

} // namespace grid_thumbnail_test
