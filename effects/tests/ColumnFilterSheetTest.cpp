/*
 * Checks the built-in settings sheet of the column filter in three steps: its bytes parse into the
 * expected records, applying them sets a two-source macro around a BiFilter, and the macro then
 * moves the filter as the stored mappings say. A record is matched to its tweak by name, and its
 * value index picks the source.
 */
#include "effects/BiFilterFx.h"
#include "effects/BypassScratch.h"
#include "effects/ColumnFilterSheet.h"
#include "effects/MultiMacroFx.h"
#include "effects/TweakSheetModel.h"
#include "effects/tests/support/TestUnits.h"

#include <gtest/gtest.h>

namespace column_filter_sheet_test
{

using ColumnMacro = fx::MultiMacroFx<2u>;

core::Ref<ColumnMacro> columnMacro()
{
    return core::Ref<ColumnMacro> (new ColumnMacro (new fx::BiFilterFx (new audio::BiFilterUnit (2))));
}

// The order is that of the filter's own tweak indexes 0 to 5, and the names also serve as prefixes
// of the mapping records.
const char* const kTargets[6] = {"Wet/Dry",         "Active filter",      "Low filter cutoff",
                                 "Low filter reso", "High filter cutoff", "High filter reso"};

TEST (ColumnFilterSheet, ItHolds153RecordsInThePartsOrderWithAValidChecksum)
{
    const auto& bytes = fx::ColumnFilterSheet::bytes();
    EXPECT_EQ (bytes.getSize(), 12272u);
    fx::TweakSheetModel sheet;
    juce::MemoryInputStream in (bytes, false);
    ASSERT_TRUE (sheet.read (in));
    EXPECT_EQ (sheet.getHeader().reserved, 2u);
    const auto& records = sheet.getRecords();
    ASSERT_EQ (records.size(), 153u);

    // The list adds up as 3 leading records, 6 targets * 9 mapping fields * 2 sources = 108, the 6
    // target values, and 2 * 18 = 36 for the gains: 153 in all.
    std::vector<std::pair<juce::String, int>> expected{{"Power", 0}, {"Amount", 0}, {"Amount", 1}};
    const char* mapping[9] = {"Amount", "Active", "Invert",    "Min",      "Max",
                              "Begin",  "End",    "Curvature", "Asymmetry"};
    const auto addMapping = [&] (const juce::String& target)
    {
        for (const char* m : mapping)
            for (int side = 0; side < 2; ++side)
                expected.emplace_back (target + m, side);
    };
    for (const char* t : kTargets)
        addMapping (t);
    for (const char* t : kTargets)
        expected.emplace_back (t, 0);
    addMapping ("Input gain");
    addMapping ("Output gain");
    ASSERT_EQ (expected.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        // Stops at the first mismatch, because one missing record would shift all the later ones
        // and bury the cause.
        ASSERT_EQ (records[i].getName(), expected[i].first) << i;
        ASSERT_EQ (records[i].valueIndex, expected[i].second) << i;
        ASSERT_EQ (records[i].magic, 0xDEADBEEFu);
        ASSERT_FALSE (records[i].getName().endsWith ("CurveOrigin"));
    }
}

TEST (ColumnFilterSheet, AppliedToTheColumnMacroItSetsTheFilterAndEveryMapping)
{
    auto macro = columnMacro();
    ASSERT_TRUE (fx::ColumnFilterSheet::applyTo (*macro));
    auto& filter = static_cast<fx::BiFilterFx&> (macro->getInnerFx());
    const double values[6] = {1.0, 0.0, 0.8537440755239161, 0.22497723305051204, 0.0, 0.3307692307692307};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (filter.getTweak (i).getValue(), values[i], 1e-9) << kTargets[i];

    fx::TweakSheetModel sheet;
    juce::MemoryInputStream in (fx::ColumnFilterSheet::bytes(), false);
    ASSERT_TRUE (sheet.read (in));
    for (const auto& record : sheet.getRecords())
    {
        // Looked up by name because positions differ: the six filter values are records 111 to 116
        // of the sheet, but tweaks 62 to 67 of the macro.
        const int index = macro->findTweak (record.getName());
        ASSERT_GE (index, 0) << record.getName();
        if (index >= 62 && index < 68)
            continue; // the filter's own values, read back from its unit above
        ASSERT_EQ (macro->getTweak (index).getValue (record.valueIndex), record.value) << record.getName();
    }
    EXPECT_EQ (macro->getTweak (0).getValue(), 1.0);
}

TEST (ColumnFilterSheet, AmountThenMovesTheFilterOnlyThroughItsActiveMappings)
{
    fx::prepareBypassScratch (512);
    auto macro = columnMacro();
    ASSERT_TRUE (fx::ColumnFilterSheet::applyTo (*macro));
    auto& filter = static_cast<fx::BiFilterFx&> (macro->getInnerFx());
    auto& unit = filter.getFilterUnit();

    // Source 1 is active only on "Wet/Dry", "Low filter reso" and "High filter reso".
    const double cutoffBefore = unit.getLowPassCutoff();
    const double highBefore = unit.getHighPassCutoff();
    const int modeBefore = unit.getMode();
    // 0.395 holds source 0 still while source 1 moves. The comparisons are exact, since an
    // inactive mapping must add nothing at all to the cutoffs or the mode.
    macro->setTweak (1, fx_test::twoValues (0.395, 0.9));
    EXPECT_EQ (unit.getLowPassCutoff(), cutoffBefore);
    EXPECT_EQ (unit.getHighPassCutoff(), highBefore);
    EXPECT_EQ (unit.getMode(), modeBefore);

    // Source 0 is active on all six: the knob sweeps the filter.
    macro->setTweak (1, fx_test::twoValues (0.1, 0.9));
    // The mode was already 1 after the sheet was applied, as the filter choice reads 0.0 there, so
    // it is the cutoff that shows the movement; the swing to 0.9 then changes the mode too.
    EXPECT_EQ (unit.getMode(), 1);
    EXPECT_NE (unit.getLowPassCutoff(), cutoffBefore);
    macro->setTweak (1, fx_test::twoValues (0.9, 0.9));
    EXPECT_EQ (unit.getMode(), 2);

    // The leveller's mappings are inactive: its gains stay at unity.
    EXPECT_EQ (macro->getLeveller().getInputGain().getGain(), 1.0);
    EXPECT_EQ (macro->getLeveller().getOutputGain().getGain(), 1.0);
    fx::releaseBypassScratch();
}

} // namespace column_filter_sheet_test
