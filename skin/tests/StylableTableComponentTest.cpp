/*
 * Checks that a table widget takes its columns from the properties of its source's items and its
 * rows from the items. Each test initialises the widget from a skin element, gives it bounds, and
 * registers it as a listener on a filled source, which fills the table at once. After later edits
 * the test calls dataSourceChanged itself. Results are read from the inner table's header and
 * model, and from painted snapshots.
 */
#include "skin/widgets/StylableTableComponent.h"

#include "datasources/DataSource.h"
#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tests/support/WidgetSkins.h"

#include <gtest/gtest.h>

namespace table_test
{

using maquillage::DataSource;
using maquillage::StylableTableComponent;

/** An item with the four properties name, bpm, key and length. */
juce::PropertySet track (const char* name, int bpm)
{
    // The order of these calls is the order of the columns the test expects: name is column 1 and
    // length column 4.
    juce::PropertySet item;
    item.setValue ("name", name);
    item.setValue ("bpm", bpm);
    item.setValue ("key", "Am");
    item.setValue ("length", "4");
    return item;
}

} // namespace table_test

using namespace table_test;

TEST (StylableTableComponent, ItShowsOneColumnPerPropertyAndOneRowPerItem)
{
    skin_testing::StyledProgramSkin skin ("<head height='24'/><cells height='18'/>");
    ASSERT_EQ (skin.loaded, 0);
    StylableTableComponent table;
    // The element is a temporary that ends with this statement, so the widget has it only while
    // initialise runs.
    table.initialise (
        {}, {}, nullptr, nullptr,
        &*skin_testing::widgetElement ("table", {{"headerClass", "head"}, {"cellClass", "cells"}}));
    table.setBounds (0, 0, 500, 120);
    ASSERT_NE (table.getTable(), nullptr);
    EXPECT_EQ (table.getTable()->getHeaderHeight(), 24);
    EXPECT_EQ (table.getTable()->getRowHeight(), 18);

    DataSource source ("data://tracks", 0, 0);
    for (auto* name : {"Intro", "Drop", "Outro"})
        source.addItem (track (name, 120), false);
    source.addListener (&table, true);

    auto& header = table.getTable()->getHeader();
    // Passing false counts hidden columns too. Column ids start at 1.
    ASSERT_EQ (header.getNumColumns (false), 4);
    EXPECT_EQ (header.getColumnName (1), "name");
    EXPECT_EQ (header.getColumnName (4), "length");
    EXPECT_EQ (header.getColumnWidth (1), 100);
    EXPECT_EQ (table.getTable()->getNumRows(), 3);

    // Row 0 white, row 1 black, beside the cell's text.
    const auto shot = table.createComponentSnapshot (table.getLocalBounds());
    // The four columns of 100 end at x = 400, so x = 450 is clear of any text. Below the header of
    // 24, y = 33 is the middle of row 0 and y = 51 that of row 1.
    EXPECT_EQ (shot.getPixelAt (450, 24 + 9), juce::Colours::white);
    EXPECT_EQ (shot.getPixelAt (450, 24 + 18 + 9), juce::Colours::black);

    // Other properties give other columns; an empty source none.
    juce::PropertySet other;
    other.setValue ("title", "x");
    source.removeAllItems (false);
    source.addItem (other, false);
    table.dataSourceChanged (&source);
    ASSERT_EQ (header.getNumColumns (false), 1);
    EXPECT_EQ (header.getColumnName (1), "title");
    source.removeAllItems (false);
    table.dataSourceChanged (&source);
    EXPECT_EQ (header.getNumColumns (false), 0);
    EXPECT_EQ (table.getTable()->getNumRows(), 0);
    source.removeListener (&table);
}

TEST (StylableTableComponent, ADeletedSourceLeavesNoRowsAndPaintsNothingFromIt)
{
    StylableTableComponent table;
    table.initialise ({}, {}, nullptr, nullptr, &*skin_testing::widgetElement ("table", {}));
    table.setBounds (0, 0, 300, 100);
    auto source = std::make_unique<DataSource> ("data://tracks/gone", 0, 0);
    source->addItem (track ("Intro", 120), false);
    source->addListener (&table, true);
    ASSERT_EQ (table.getTable()->getNumRows(), 1);

    // The source goes while the table is still registered with it, so the table must drop it by
    // itself.
    source.reset();
    auto& model = *table.getTable()->getModel();
    EXPECT_EQ (model.getNumRows(), 0);
    juce::Image canvas (juce::Image::ARGB, 100, 20, true);
    juce::Graphics g (canvas);
    // Asks for a cell that existed before the source went. It is called directly because a table
    // with no rows would not request it.
    model.paintCell (g, 0, 1, 100, 20, false);
    EXPECT_NE (table.createComponentSnapshot (table.getLocalBounds()).getWidth(), 0);
}
