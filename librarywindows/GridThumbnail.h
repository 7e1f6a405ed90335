#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane_engine
{

/** The little picture of a grid size the pack dialogs show in their menus and session rows: white
    squares with 1-pixel gaps, centred in a square of the drawing size. Message thread. */
struct GridThumbnail
{
    /** The side of the thumbnail image. */
    static constexpr int kSize = 30;

    /** A 30 by 30 ARGB image, transparent but for the grid's squares. */
    static juce::Image make (int columns, int rows);

    /** Draws the grid's squares centred in a square of the given side at the origin; nothing when columns
        or rows is below 1. */
    static void draw (juce::Graphics& g, int size, int columns, int rows);
};

} // namespace torvane_engine
