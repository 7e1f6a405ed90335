/*
 * Checks the text and number conversions that the pack dialogs share, and how their key and
 * quantize boxes are filled. The functions are called directly, with no library or window, so each
 * case is an input with its expected result. Box items are numbered from 1, because JUCE uses 0
 * for no selection, and a quantize id is turned back into its value by position.
 */
#include "librarywindows/PackDialogVocabulary.h"

#include <gtest/gtest.h>

namespace pack_dialog_vocabulary_test
{

using torvane_engine::PackDialogVocabulary;

TEST (PackDialogVocabulary, TheTempoFilterKeepsDigitsAndPointsAndMakesCommasPoints)
{
    for (const auto& [typed, kept] : {std::pair{"12,5", "12.5"},
                                      {"1a2", "12"},
                                      {"120", "120"},
                                      {"", ""},
                                      {" 9 0 ", "90"},
                                      {"1,2,3", "1.2.3"},
                                      {"BPM", ""}})
        EXPECT_EQ (PackDialogVocabulary::filterTempoText (typed), kept) << typed;
}

TEST (PackDialogVocabulary, NumbersAreReadAndShownAsTheDialogsDo)
{
    EXPECT_EQ (PackDialogVocabulary::readDecimal ("."), 0.0);
    EXPECT_EQ (PackDialogVocabulary::readDecimal ("127.5"), 127.5);
    EXPECT_EQ (PackDialogVocabulary::readDecimal (""), 0.0);
    // Reading stops at the first character that is not a digit, so "3.9" gives 3 without rounding
    // and "x1" gives 0.
    for (const auto& [text, whole] : {std::pair{"2b", 2}, {"10", 10}, {"x1", 0}, {"", 0}, {"3.9", 3}})
        EXPECT_EQ (PackDialogVocabulary::readLeadingDigits (text), whole) << text;
    EXPECT_EQ (PackDialogVocabulary::formatNumber (120.0), "120");
    EXPECT_EQ (PackDialogVocabulary::formatNumber (127.5), "127.5");
    EXPECT_EQ (PackDialogVocabulary::formatNumber (0.0), "0");
}

TEST (PackDialogVocabulary, TheListsHoldTheKeyAndQuantizeItemsAndPreselectExactValues)
{
    juce::ComboBox keys, quantize, drums, odd;
    PackDialogVocabulary::fillKeyBox (keys, "C#m");
    EXPECT_EQ (keys.getNumItems(), 25);
    EXPECT_EQ (keys.getItemText (0), "-");
    EXPECT_EQ (keys.getItemId (0), 1);
    EXPECT_EQ (keys.getItemText (24), "Bm");
    EXPECT_EQ (keys.getText(), "C#m");
    // Item 1 is "-", the major keys take 2 to 13 and the minor ones start at 14, which makes "C#m"
    // 15.
    EXPECT_EQ (keys.getSelectedId(), 15);

    PackDialogVocabulary::fillQuantizeBox (quantize, PackDialogVocabulary::kQuantizeItems, 0.0);
    EXPECT_EQ (quantize.getNumItems(), 10);
    EXPECT_EQ (quantize.getText(), "-");
    EXPECT_EQ (quantize.getItemText (9), "32");
    PackDialogVocabulary::fillQuantizeBox (drums, PackDialogVocabulary::kDrumQuantizeItems, 16.0);
    EXPECT_EQ (drums.getNumItems(), 5);
    EXPECT_EQ (drums.getSelectedId(), 0);
    // With nothing selected, the second argument is returned instead.
    EXPECT_EQ (PackDialogVocabulary::selectedQuantize (drums, 0.125), 0.125);
    // Values are matched exactly, so this near miss of 0.125 selects nothing.
    PackDialogVocabulary::fillQuantizeBox (odd, PackDialogVocabulary::kQuantizeItems, 0.1250001);
    EXPECT_EQ (odd.getSelectedId(), 0);

    const double values[]{0, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32};
    for (int id = 1; id <= 10; ++id)
        EXPECT_EQ (PackDialogVocabulary::quantizeValueOf (id), values[id - 1]) << id;
    // An id beyond the list gives 0.
    EXPECT_EQ (PackDialogVocabulary::quantizeValueOf (11), 0.0);
}

} // namespace pack_dialog_vocabulary_test
