/*
 * Holds each preset's stored values as literal data and turns one preset into a serialised tweak
 * sheet by laying those values over the records of a newly created effect. presetTables() owns the
 * data, and generatePresetSheet() picks a table by position, creates the effect for its id and
 * captures it into a model. The tabled values are then gathered in a map keyed by record name and
 * value index, and the captured records are copied one by one into a second model, taking the
 * mapped value where there is one. So the capture decides which records exist and in what order,
 * while the tables can only change values or cause the curve origins to be dropped. The read-only
 * table list is the only state kept between calls.
 */
#pragma once

// The contents of the fifteen two-value mini-effect presets, as tables, and the generator that writes
// their sheets from them (header only). The sheets it writes are committed in effects/presets.
#include "effects/MiniFxPresets.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "effects/TweakSheetModel.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace fx_test
{

/** One active mapping: its target, source and curve; a NaN CurveOrigin stores none. */
struct PresetMapping
{
    // The front part of the record names, not a full name: generatePresetSheet appends a field
    // name with no separator, so "Freq" yields "FreqMin", "FreqMax" and so on. The spelling, with
    // its spaces and signs, must match the effect's records exactly. The pointer is not owned; the
    // tables point it at string literals.
    const char* target;
    // Becomes the value index of the mapping's records, 0 or 1 in the tables. One target may
    // appear once per source: Bliss maps "Mix level" from both 0 and 1, and the two stay apart
    // because the index is part of the key.
    int source;
    // The rows are filled by position, so a field added or moved here shifts the meaning of the
    // numbers in every row without a compile error. In the tables min is never above max and begin
    // never above end; a reversed direction is told by invert, which is 0.0 or 1.0. The amount
    // repeats the table's own amount for the same source, as with 0.2 and 0.065 in Basic Slicer,
    // so change both together.
    double min, max, begin, end, invert, curvature, asymmetry, curveOrigin, amount;
};

/** One preset's stored macro and inner values and its active mappings. */
struct PresetTable
{
    // A label for the reader of the tables; the generator does not put it in the sheet.
    const char* name;
    // Selects the effect that the factory creates. It is not unique and is not the table's
    // position: Delay and Infinite Delay both have 2, and the last three presets all have 13.
    int id;
    // The number of records in the preset's sheet. The generator does not read it, as its count
    // follows from the capture. Presets with the same id can differ here: Delay has 282 and
    // Infinite Delay 312, because Delay's sheet leaves out its curve origins.
    int records;
    // Stored under "Power" at index 0 and under "Amount" at indexes 0 and 1.
    double power, amount0, amount1;
    // Record names with their values, all written at value index 0. A mapped target need not be
    // listed: "Output gain" and "TimeSyncOnBeat" have mappings but no entry here, so their own
    // values stay as captured. The order has no effect, since the pairs go into a map.
    std::vector<std::pair<const char*, double>> inner;
    // Only the active mappings are listed; the records of the others keep what the fresh effect
    // gave them.
    std::vector<PresetMapping> mappings;
};

// NaN marks "not stored" because 0.0 is a real origin in many rows. It compares unequal even to
// itself, so test for it with std::isnan and not with ==.
constexpr double kNoOrigin = std::numeric_limits<double>::quiet_NaN();

/** The presets in catalogue order. */
inline const std::vector<PresetTable>& presetTables()
{
    // Built once, on the first call, and shared from then on. Callers address a preset by its
    // position here, so inserting or reordering entries changes which sheet an index gives; index
    // 3, for example, is Infinite Delay.
    static const std::vector<PresetTable> tables{
        {"Low-Pass",
         0,
         148,
         0.0,
         0.0,
         0.0,
         {{"Wet/Dry mix", 0.0},
          {"Freq", 1.0},
          {"Rez", 0.0},
          {"Sat Color", 0.20000000298023224},
          {"Sat Amount", 0.0}},
         {
             {"Wet/Dry mix", 0, 0.0, 1.0, 0.0, 0.813432836, 0.0, -1.0, 1.0, 0.0, 0.0},
             {"Freq", 0, 0.0149253731, 1.0, 0.0, 1.0, 1.0, -0.16388759328358204, -1.0, 0.0, 0.0},
             {"Rez", 1, 0.0, 0.5245452425373134, 0.0, 1.0, 0.0, 0.05602845149253732, -1.0, 0.0, 0.0},
             {"Output gain", 0, 0.597014925, 0.768656716, 0.0, 1.0, 0.0, -0.0746268657, 1.0, 0.0, 0.0},
         }},
        {"Hi-Pass",
         1,
         148,
         1.0,
         0.0,
         0.0,
         {{"WetDry", 0.0},
          {"Frequency", 0.0},
          {"Resonance", 0.45015162229537964},
          {"Stages", 0.2023792564868927},
          {"Spread", 0.0}},
         {
             {"WetDry", 0, 0.0, 1.0, 0.0, 0.0820895522, 0.0, 1.0, 0.0, 0.0, 0.0},
             {"Frequency", 0, 0.0, 0.7524195429104478, 0.0, 1.0, 0.0, 0.16493703358208944, 1.0, 0.0, 0.0},
             {"Resonance", 1, 0.09203008395522388, 0.45015158582089554, 0.0, 1.0, 1.0, 0.09007695895522394,
              -1.0, 0.0, 0.0},
             {"Spread", 0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.113636364, 0.0, 0.0, 0.0},
         }},
        {"Delay",
         2,
         282, // the Part lists 297; its records give 282
         1.0,
         0.0,
         0.0,
         {{"WetDry", 0.0},
          {"Time", 0.13513512909412384},
          {"Feedback", 0.0},
          {"LowPassFrequency", 0.9477612376213074},
          {"Q", 0.49253731966018677},
          {"TimeEnvelop", 0.40948188304901123}},
         {
             {"WetDry", 0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, -0.23880597, kNoOrigin, 0.0},
             {"Feedback", 0, 0.0, 0.656716418, 0.0, 1.0, 0.0, 0.0, 0.0, kNoOrigin, 0.0},
             {"LowPassFrequency", 1, 0.022388059701492536, 0.9477611940298507, 0.0, 1.0, 1.0, 0.0, 0.0,
              kNoOrigin, 0.0},
             {"Q", 0, 0.492537313, 1.0, 0.0, 1.0, 0.0, 0.119402985, 0.0, kNoOrigin, 0.0},
             {"TimeSyncOnBeat", 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, kNoOrigin, 0.0},
             {"TimeBeatDivisions", 0, 0.350746269, 0.350746269, 0.0, 1.0, 1.0, 0.0, 0.0, kNoOrigin, 0.0},
             {"Output gain", 0, 0.47761194, 0.597014925, 0.0, 0.626865672, 1.0, 0.298507463, 0.358208955,
              kNoOrigin, 0.0},
         }},
        {"Infinite Delay",
         2,
         312,
         1.0,
         0.0,
         0.0,
         {{"WetDry", 0.0},
          {"Time", 0.350746269},
          {"Feedback", 0.900781512260437},
          {"LowPassFrequency", 1.0},
          {"Q", 1.0},
          {"TimeEnvelop", 0.0},
          {"BandPassWetDry", 1.0},
          {"BandPassFrequency", 0.03384444862604141},
          {"BandPassQ", 0.4000000059604645}},
         {
             {"WetDry", 0, 0.0, 0.5128818789424041, 0.0, 1.0, 0.0, 0.6062266791044777, -1.0, 0.0, 0.0},
             {"BandPassFrequency", 1, 0.03384444962686567, 0.4988339552238806, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0,
              0.0},
             {"TimeSyncOnBeat", 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"TimeBeatDivisions", 0, 0.350746269, 0.350746269, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0},
         }},
        {"Low Phaser",
         3,
         228,
         0.0,
         0.9921259880065918,
         0.0,
         {{"Feedback", 0.8136604493778322},
          {"Depth", 0.9938440669411376},
          {"Min frequency", 0.2553622159090909},
          {"Max frequency", 0.4792968750000001},
          {"Rate", 1.0}},
         {
             {"Feedback", 0, 0.0, 0.8141616138059702, 0.0, 1.0, 0.0, 0.19799440298507465, -1.0, 0.0,
              0.9921259880065918},
             {"Depth", 0, 0.21819612873134328, 1.0, 0.0, 1.0, 0.0, -0.034398320895522416, 1.0, 0.0,
              0.9921259880065918},
             {"Output gain", 0, 0.48137243470149255, 0.6490788246268657, 0.0, 1.0, 1.0, 0.019356343283582156,
              -1.0, 0.0, 0.9921259880065918},
         }},
        {"Flangus",
         4,
         190,
         1.0,
         0.0,
         0.0,
         {{"Level", 0.0},
          {"Time", 0.48025569319725037},
          {"Sweep", 1.0},
          {"Feedback", 0.5},
          {"LFO", 0.0},
          {"Depth (%)", 0.8050426244735718},
          {"Speed", 1.0}},
         {
             {"Level", 0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.6496618470149254, -1.0, 0.0, 0.0},
             {"Feedback", 0, 0.5, 0.853573927238806, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"Speed", 1, 0.0, 1.0, 0.0, 1.0, 1.0, -0.0703125, -1.0, 0.0, 0.0},
             {"Output gain", 0, 0.34896805037313433, 0.5988514458955224, 0.0, 1.0, 1.0, -0.15788246268656714,
              1.0, 0.0, 0.0},
         }},
        {"Jet-Up",
         4,
         190,
         0.0,
         0.0,
         0.0,
         {{"Level", 0.0},
          {"Time", 1.0},
          {"Sweep", 0.06818918138742447},
          {"Feedback", 0.5},
          {"LFO", 0.0},
          {"Depth (%)", 0.0},
          {"Speed", 1.0}},
         {
             {"Level", 0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, -1.0, 0.0, 0.0},
             {"Time", 1, 0.0, 1.0, 0.0, 1.0, 1.0, -0.09777285447761197, -1.0, 0.0, 0.0},
             {"Feedback", 0, 0.5, 0.853573927238806, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"Output gain", 0, 0.34896805037313433, 0.5988514458955224, 0.0, 1.0, 1.0, -0.15788246268656714,
              1.0, 0.0, 0.0},
         }},
        {"Metalizer",
         4,
         190,
         1.0,
         0.0,
         0.0,
         {{"Level", 0.0},
          {"Time", 0.7554221153259277},
          {"Sweep", 0.06818918138742447},
          {"Feedback", 0.48239272832870483},
          {"LFO", 0.0},
          {"Depth (%)", 1.0},
          {"Speed", 1.0}},
         {
             {"Level", 0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.36916977611940305, -1.0, 0.0, 0.0},
             {"Time", 0, 0.7554221082089553, 1.0, 0.45630247201492535, 1.0, 0.0, 0.07416044776119413, 0.0,
              0.0, 0.0},
             {"Feedback", 1, 0.482392723880597, 0.9674965018656716, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"Output gain", 1, 0.21840018656716417, 0.5978020055970149, 0.0, 1.0, 1.0, 0.21227845149253732,
              -1.0, 0.0, 0.0},
         }},
        {"Basic Slicer",
         5,
         207,
         1.0,
         0.20000000298023224,
         0.06499999761581421,
         {{"Kind", 0.0}, {"Rate", 0.5683120052945285}, {"Depth", 0.762672413378111}, {"Invert", 0.0}},
         {
             {"Depth", 0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.3589668843283582, -1.0, 0.0, 0.20000000298023224},
             {"RateBeatDivisions", 1, 0.22965251865671643, 0.591855177238806, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0,
              0.06499999761581421},
         }},
        {"Fast Gate",
         5,
         207,
         1.0,
         0.0,
         0.0,
         {{"Kind", 0.0}, {"Rate", 0.16149720149253732}, {"Depth", 0.0}, {"Invert", 0.0}},
         {
             {"Depth", 0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.7392140858208955, -1.0, 0.0, 0.0},
             {"RateBeatDivisions", 0, 0.0, 0.16149720149253732, 0.31806786380597013, 1.0, 1.0, 0.0, 0.0, 0.0,
              0.0},
         }},
        {"Crush",
         7,
         134,
         1.0,
         0.0,
         0.0,
         {{"Wet/Dry", 0.0},
          {"Filter resonance", 0.20895522399999997},
          {"Filter gain", 0.52238806},
          {"Down-sampling freq", 1.0},
          {"Bit resolution", 0.9411764705882353}},
         {
             {"Wet/Dry", 0, 0.0, 1.0, 0.0, 0.19402985074626866, 0.0, -1.0, 1.0, kNoOrigin, 0.0},
             {"Filter resonance", 0, 0.208955224, 0.246268657, 0.0, 1.0, 0.0, 0.0, 0.0, kNoOrigin, 0.0},
             {"Filter gain", 0, 0.52238806, 0.567164179, 0.0, 1.0, 0.0, 0.0, 0.0, kNoOrigin, 0.0},
             {"Down-sampling freq", 1, 0.15671641791044777, 1.0, 0.0, 1.0, 1.0, 0.07462686567164178,
              -0.4328358208955224, kNoOrigin, 0.0},
             {"Bit resolution", 0, 0.619402985, 1.0, 0.0, 1.0, 1.0, -0.223880597, -1.0, kNoOrigin, 0.0},
         }},
        {"Bliss",
         8,
         134,
         1.0,
         0.0,
         0.0,
         {{"Dry level", 0.9701492539999998},
          {"Filter frequency", 0.0},
          {"Filter resonance", 0.350746269},
          {"Filter gain", 0.791044776},
          {"Mix level", 0.5}},
         {
             {"Dry level", 0, 0.970149254, 0.970149254, 0.0, 1.0, 0.0, 0.0, 0.0, kNoOrigin, 0.0},
             {"Filter frequency", 0, 0.0, 0.858208955, 0.0, 1.0, 0.0, 0.0597014925, 1.0, kNoOrigin, 0.0},
             {"Filter resonance", 0, 0.104477612, 0.350746269, 0.0, 1.0, 1.0, -0.253731343, 1.0, kNoOrigin,
              0.0},
             {"Filter gain", 0, 0.694029851, 0.791044776, 0.0, 1.0, 1.0, -0.0597014925, -1.0, kNoOrigin, 0.0},
             {"Mix level", 0, 0.0, 1.0, 0.8208955223880597, 0.985074627, 1.0, 0.10447761194029859, -1.0,
              kNoOrigin, 0.0},
             {"Mix level", 1, 0.0, 1.0, 0.0, 0.9850746268656716, 0.0, 0.0, 0.0, kNoOrigin, 0.0},
         }},
        {"Big Bright Hall",
         13,
         232,
         0.0,
         0.0,
         0.0,
         {{"Dry level", 1.0},
          {"Wet level", 0.0},
          {"Duration", 0.28486473880597013},
          {"Damping", 0.279209421641791},
          {"Stereo Spread", 0.24615384615384617},
          {"Freeze", 0.0},
          {"Room Size", 0.9763779640197754},
          {"LP Cutoff", 1.0},
          {"HP Cutoff", 0.0}},
         {
             {"Dry level", 0, 0.7454815764925373, 1.0, 0.0, 1.0, 1.0, 0.21538461538461529, -1.0, 0.0, 0.0},
             {"Wet level", 0, 0.0, 1.0, 0.0, 0.7846153846153846, 0.0, 0.1692307692307693, -1.0, 0.0, 0.0},
             {"Duration", 1, 0.28486473880597013, 1.0, 0.0, 1.0, 0.0, 0.027518656716417844, -1.0, 0.0, 0.0},
             {"Damping", 0, 0.11634211753731344, 0.279209421641791, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0},
             {"Stereo Spread", 0, 0.24615384615384617, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"LP Cutoff", 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"HP Cutoff", 0, 0.0, 0.05384615384615385, 0.0, 0.7769230769230769, 0.0, -0.18461538461538463,
              1.0, 0.0, 0.0},
         }},
        {"Freezer",
         13,
         232,
         1.0,
         0.007874015718698502,
         0.0,
         {{"Dry level", 0.9997500681824116},
          {"Wet level", 0.014454129298278495},
          {"Duration", 0.24169034090909092},
          {"Damping", 0.0},
          {"Stereo Spread", 0.2520896426187112},
          {"Freeze", 0.0007572774639588165},
          {"Room Size", 1.0},
          {"LP Cutoff", 1.0},
          {"HP Cutoff", 0.0864346590909091}},
         {
             {"Dry level", 0, 0.744140625, 1.0, 0.0, 1.0, 1.0, 0.16715251865671643, -1.0, 0.0,
              0.007874015718698502},
             {"Wet level", 0, 0.0, 1.0, 0.0, 0.8988456156716418, 0.0, 0.05567863805970141, -1.0, 0.0,
              0.007874015718698502},
             {"Stereo Spread", 0, 0.24615384615384617, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0,
              0.007874015718698502},
             {"Freeze", 0, 0.0, 1.0, 0.0, 0.06722248134328358, 0.0, -0.3767490671641791, -1.0, 0.0,
              0.007874015718698502},
         }},
        {"Reactor",
         13,
         232,
         1.0,
         0.0,
         0.0,
         {{"Dry level", 1.0},
          {"Wet level", 0.0},
          {"Duration", 0.7615384615384615},
          {"Damping", 0.0},
          {"Stereo Spread", 0.24615384615384617},
          {"Freeze", 0.0},
          {"Room Size", 1.0},
          {"LP Cutoff", 1.0},
          {"HP Cutoff", 0.0}},
         {
             {"Dry level", 0, 0.587832322761194, 1.0, 0.0, 1.0, 1.0, 0.21595149253731338, -1.0, 0.0, 0.0},
             {"Wet level", 0, 0.0, 0.881034281716418, 0.0, 0.8988456156716418, 0.0, 0.2496501865671641, -1.0,
              0.0, 0.0},
             {"Duration", 0, 0.7615384615384615, 0.7615384615384615, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"Stereo Spread", 0, 0.24615384615384617, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"Freeze", 0, 0.0, 1.0, 0.0, 0.06722248134328358, 0.0, -0.3767490671641791, -1.0, 0.0, 0.0},
             {"Room Size", 1, 0.0, 1.0, 0.10861707089552239, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0},
             {"LP Cutoff", 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
             {"HP Cutoff", 0, 0.0, 0.05384615384615385, 0.0, 0.7769230769230769, 0.0, -0.18461538461538463,
              1.0, 0.0, 0.0},
         }},
    };
    // The reference stays valid until the program ends, so callers may keep it or references to
    // its entries.
    return tables;
}

/** Writes the sheet of preset `index` for `kind` (0: only source 0 mappings active): a capture of a fresh
    macro of its id, with the tabled values over it, reserved 2; presets whose origins are not stored
    leave out every "CurveOrigin" record. */
inline juce::MemoryBlock generatePresetSheet (int index, int kind)
{
    // The index is not range-checked: it must lie from 0 to 14, and a negative one would become a
    // huge size_t in the cast.
    const auto& table = presetTables()[static_cast<size_t> (index)];
    torvane_engine::TorvaneMiniFxFactory factory (nullptr);
    // Dereferenced just below, so the table's id must be one that the factory can create. Being
    // declared after the factory, the reference is released before the factory is destroyed.
    core::Ref<fx::Fx> macro (factory.createEffect (table.id));
    fx::TweakSheetModel captured;
    // Supplies the full set of records with their starting values, including those that the tables
    // say nothing about.
    captured.capture (*macro);

    // The index belongs to the key because one name can occur at several indexes, as "Amount" does
    // at 0 and 1. A later assignment to the same key replaces the earlier one.
    std::map<std::pair<juce::String, int>, double> values;
    values[{"Power", 0}] = table.power;
    values[{"Amount", 0}] = table.amount0;
    values[{"Amount", 1}] = table.amount1;
    for (const auto& [name, value] : table.inner)
        values[{name, 0}] = value;
    // One flag for the whole sheet: a single NaN origin turns it off. In the tables a preset has
    // either NaN in all its mappings (Delay, Crush, Bliss) or in none.
    bool storesOrigins = true;
    for (const auto& m : table.mappings)
    {
        // Checked before the source filter below, so a mapping that is skipped for kind 0 still
        // counts and both kinds of a preset's sheet hold the same records.
        if (std::isnan (m.curveOrigin))
            storesOrigins = false;
        // A skipped mapping adds nothing to the map, so its records keep their captured values.
        // For Low-Pass, kind 0 leaves out "Rez", which has source 1; any other kind value writes
        // every mapping.
        if (kind == 0 && m.source != 0)
            continue;
        // Made a juce::String so that the + further down joins text; two plain char pointers
        // cannot be added.
        const juce::String t (m.target);
        // The names are the endings of the record names and must match them exactly. "Active" is
        // set to 1.0 here because a listed mapping is by definition in use.
        const std::pair<const char*, double> fields[] = {{"Active", 1.0},
                                                         {"Min", m.min},
                                                         {"Max", m.max},
                                                         {"Begin", m.begin},
                                                         {"End", m.end},
                                                         {"Invert", m.invert},
                                                         {"Curvature", m.curvature},
                                                         {"Asymmetry", m.asymmetry},
                                                         {"CurveOrigin", m.curveOrigin},
                                                         {"Amount", m.amount}};
        // For the "Freq" row of Low-Pass this sets ("FreqMin", 0) to 0.0149253731, ("FreqInvert",
        // 0) to 1.0 and so on, ten entries per mapping.
        for (const auto& [field, value] : fields)
            values[{t + field, m.source}] = value;
    }

    fx::TweakSheetModel sheet;
    sheet.setReserved (2);
    // Walking the capture and not the map keeps the effect's record order. It also means that a
    // tabled name without a matching record is dropped silently, so a misspelt target shows up
    // only as unchanged values.
    for (const auto& record : captured.getRecords())
    {
        const auto name = record.getName();
        // Drops the origin records of inactive mappings too, not just those of the listed ones.
        // This also keeps the NaN placeholders, which did enter the map, from reaching the sheet.
        if (!storesOrigins && name.endsWith ("CurveOrigin"))
            continue;
        // Name and index must both match. In Bliss, "Mix levelBegin" at index 0 finds
        // 0.8208955223880597 and at index 1 finds 0.0; with kind 0 the second is absent and the
        // captured value is used.
        const auto found = values.find ({name, record.valueIndex});
        sheet.addRecord (record.valueIndex, name, found != values.end() ? found->second : record.value);
    }
    juce::MemoryOutputStream out;
    sheet.write (out);
    // Returns a copy of the bytes, so the result does not depend on the local stream.
    return out.getMemoryBlock();
}

} // namespace fx_test
