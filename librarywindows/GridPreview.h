#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

/** The new pack dialog's picture of the chosen grid size: white squares 3 pixels apart, as large as the
    smaller side allows, centred. Message thread. */
class GridPreview : public juce::Component
{
public:
    /** A preview of columns by rows. */
    GridPreview (int columns, int rows);

    /** Sets the column count and repaints. */
    void setColumns (int count);

    /** Sets the row count and repaints. */
    void setRows (int count);

    /** The column count. */
    int getColumns() const noexcept { return columns; }

    /** The row count. */
    int getRows() const noexcept { return rows; }

    /** Paints the squares; nothing below one column or one row. */
    void paint (juce::Graphics& g) override;

private:
    int columns, rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPreview)
};

} // namespace torvane_engine
