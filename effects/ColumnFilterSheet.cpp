/*
 * Builds a tweak sheet from constant tables, serialises it once and loads it into a macro. The
 * tables flow through buildSheet into one memory block, which bytes keeps in a static and applyTo
 * reads back. A macro is therefore set by the sheet reader, not straight from the tables.
 */
#include "effects/ColumnFilterSheet.h"

#include "effects/TweakSheetModel.h"

#include <array>

namespace fx
{

namespace
{

    /** A mapping's nine stored tweaks, index 0 then index 1 of each. */
    struct Mapping
    {
        const char* target;
        // Pairs follow the tweak order, so tweak t of side s sits at 2 * t + s: Min (t = 3) is at
        // 6 for side 0 and 7 for side 1.
        std::array<double, 18> values; // Amount, Active, Invert, Min, Max, Begin, End, Curvature, Asymmetry
    };

    // The order must match the pairs in each values array, since addMapping joins the two by
    // position alone.
    constexpr const char* kMappingTweaks[9] = {"Amount", "Active", "Invert",    "Min",      "Max",
                                               "Begin",  "End",    "Curvature", "Asymmetry"};

    const Mapping kFilterMappings[6] = {
        {"Wet/Dry",
         {0.395, 0.395, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.4846153846153846, 0.5153846153846153,
          0.49230769230769234, 0.5153846153846153, 0.0, 0.0, 0.12307692307692308, 0.0}},
        {"Active filter",
         {0.395, 0.395, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0}},
        {"Low filter cutoff",
         {0.395, 0.395, 1.0, 0.0, 0.0, 0.0, 0.023076923076923078, 0.0, 0.9538461538461539, 1.0, 0.0, 0.0,
          0.4846153846153846, 1.0, 0.07692307692307687, 0.0, 0.07692307692307687, 0.0}},
        {"Low filter reso",
         {0.395, 0.395, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.6153846153846154, 0.5692307692307692,
          0.015384615384615385, 0.36923076923076925, 0.46153846153846156, 0.4461538461538462,
          -0.1384615384615384, 0.04615384615384621, 1.0, -0.41538461538461535}},
        {"High filter cutoff",
         {0.395, 0.395, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.5076923076923077, 0.0, 1.0, 1.0,
          0.10769230769230775, 0.0, 1.0, 0.0}},
        {"High filter reso",
         {0.395, 0.395, 1.0, 1.0, 0.0, 1.0, 0.33076923076923076, 0.5230769230769231, 1.0, 1.0,
          0.47692307692307695, 0.5153846153846153, 0.8769230769230769, 1.0, 0.1384615384615384,
          -0.1384615384615384, -0.3538461538461538, -0.8923076923076922}},
    };

    // Shared by both gain targets. Unlike the filter mappings, Active is 0 on both sides here, and
    // the range is the plain 0 to 1.
    constexpr std::array<double, 18> kGainMapping{0.395, 0.395, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0,
                                                  1.0,   0.0,   0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0};

    // Starting values of the filter's own tweaks; buildSheet records them for side 0 only.
    const std::pair<const char*, double> kFilterValues[6] = {{"Wet/Dry", 1.0},
                                                             {"Active filter", 0.0},
                                                             {"Low filter cutoff", 0.8537440755239161},
                                                             {"Low filter reso", 0.22497723305051204},
                                                             {"High filter cutoff", 0.0},
                                                             {"High filter reso", 0.3307692307692307}};

    void addMapping (TweakSheetModel& sheet, const char* target, const std::array<double, 18>& values)
    {
        // Writes 18 records for one target, both sides of a tweak before the next tweak. The
        // record name is target and tweak joined with no separator, as in "Wet/DryAmount", so a
        // changed spelling in either table changes the name.
        for (int t = 0; t < 9; ++t)
            for (int side = 0; side < 2; ++side)
                sheet.addRecord (side, juce::String (target) + kMappingTweaks[t],
                                 values[static_cast<size_t> (2 * t + side)]);
    }

    juce::MemoryBlock buildSheet()
    {
        // The record count adds up as 3 + 6 × 18 mapping records + 6 values + 2 × 18 gain records
        // = 153.
        TweakSheetModel sheet;
        sheet.setReserved (2);
        sheet.addRecord (0, "Power", 1.0);
        sheet.addRecord (0, "Amount", 0.395);
        sheet.addRecord (1, "Amount", 0.395);
        for (const auto& mapping : kFilterMappings)
            addMapping (sheet, mapping.target, mapping.values);
        for (const auto& [name, value] : kFilterValues)
            sheet.addRecord (0, name, value);
        addMapping (sheet, "Input gain", kGainMapping);
        addMapping (sheet, "Output gain", kGainMapping);

        juce::MemoryOutputStream out;
        sheet.write (out);
        return out.getMemoryBlock();
    }

} // namespace

const juce::MemoryBlock& ColumnFilterSheet::bytes()
{
    // A function-local static is initialised once even when threads race to the first call, and
    // the returned reference stays good until static destruction at exit.
    static const juce::MemoryBlock block = buildSheet();
    return block;
}

bool ColumnFilterSheet::applyTo (Tweakable& macro)
{
    const auto& block = bytes();
    return TweakSheetModel::loadFromMemory (block.getData(), block.getSize(), macro);
}

} // namespace fx
