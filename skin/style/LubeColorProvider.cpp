/*
 * Pairs the colour names of the typed-value widgets with their numeric identifiers, as one
 * constant table passed to add in a single call. Tables and value lists form two groups, told
 * apart by the prefix of the name and by the range of the number. No state is read or kept here.
 */
#include "skin/style/LubeColorProvider.h"

namespace torvane_program
{

// Nothing here ties a number to its widget, so each must equal the identifier the widget looks its
// colour up by; a mistyped one still compiles. Within a group the numbers run without a gap: the
// eighth list name, rowAlternateText, is 0x20200300 + 7 = 0x20200307. Both groups use the short
// name rowText, so only the full name is unique.
void LubeColorProvider::fillColourIds()
{
    // The identifiers the typed-value widgets declare: tables from 0x20200100, value lists from 0x20200300.
    add ({
        {"lube::TableEditorColourIds::rowBackground", 0x20200100},
        {"lube::TableEditorColourIds::rowText", 0x20200101},
        {"lube::TableEditorColourIds::activeHighlightedText", 0x20200102},
        {"lube::TableEditorColourIds::passiveHighlightedText", 0x20200103},
        {"lube::TableEditorColourIds::activeHighlight", 0x20200104},
        {"lube::TableEditorColourIds::passiveHighlight", 0x20200105},
        {"lube::TableEditorColourIds::rowAlternateBackground", 0x20200106},
        {"lube::TableEditorColourIds::rowAlternateText", 0x20200107},
        {"lube::TableEditorColourIds::lines", 0x20200108},
        {"lube::TableEditorColourIds::headerSortingIndicator", 0x20200109},
        {"lube::TableEditorColourIds::headerHighlight", 0x2020010A},
        {"lube::TableEditorColourIds::headerSelection", 0x2020010B},
        {"lube::TableEditorColourIds::disabledText", 0x2020010C},
        {"lube::TableEditorColourIds::background", 0x2020010D},
        {"lube::TableEditorColourIds::rowBackgroundPlayed", 0x2020010E},
        {"lube::TableEditorColourIds::activeHighlightPlayed", 0x2020010F},
        {"lube::TableEditorColourIds::passiveHighlightPlayed", 0x20200110},
        {"lube::TableEditorColourIds::rowAlternateBackgroundPlayed", 0x20200111},
        {"lube::TableEditorColourIds::rowTextPlayed", 0x20200112},
        {"lube::ValuesListBoxColourIds::rowBackground", 0x20200300},
        {"lube::ValuesListBoxColourIds::rowText", 0x20200301},
        {"lube::ValuesListBoxColourIds::activeHighlightedText", 0x20200302},
        {"lube::ValuesListBoxColourIds::passiveHighlightedText", 0x20200303},
        {"lube::ValuesListBoxColourIds::activeHighlight", 0x20200304},
        {"lube::ValuesListBoxColourIds::passiveHighlight", 0x20200305},
        {"lube::ValuesListBoxColourIds::rowAlternateBackground", 0x20200306},
        {"lube::ValuesListBoxColourIds::rowAlternateText", 0x20200307},
    });
}

} // namespace torvane_program
