/*
 * Joins a fixed preset table to the sheets compiled into the program and serves the result as
 * arrays of entries per effect id. A preset's position in the table is its key: it forms the
 * sheet's file name, which is then looked up by string comparison. The entries of both kinds are
 * built together on the first request and are not changed in size afterwards, so the pointers
 * handed out stay valid.
 */
#include "effects/MiniFxPresets.h"

#include "effects/EmbeddedPresetSheets.h"

#include <array>
#include <cstring>
#include <map>

namespace fx
{

const EmbeddedPresetSheet* findEmbeddedPresetSheet (const char* file) noexcept
{
    for (int i = 0; i < kEmbeddedPresetSheetCount; ++i)
        if (std::strcmp (kEmbeddedPresetSheets[i].file, file) == 0)
            return &kEmbeddedPresetSheets[i];
    return nullptr;
}

const std::vector<MiniFxPresets::Info>& MiniFxPresets::list()
{
    // The row number selects the sheet file, so inserting or moving a row shifts the presets after
    // it to other sheets. Rows of one id must stay adjacent, because ids() compares only with the
    // last id it added: 4, 4, 4, 5, 5 becomes 4, 5.
    static const std::vector<Info> presets{
        {0, "Low-Pass", 1, {1, 2}},         {1, "Hi-Pass", 1, {1, 2}},    {2, "Delay", 0, {1, 1}},
        {2, "Infinite Delay", 0, {1, 2}},   {3, "Low Phaser", 1, {1, 2}}, {4, "Flangus", 1, {1, 2}},
        {4, "Jet-Up", 1, {1, 2}},           {4, "Metalizer", 1, {1, 2}},  {5, "Basic Slicer", 1, {1, 2}},
        {5, "Fast Gate", 1, {1, 1}},        {7, "Crush", 1, {1, 2}},      {8, "Bliss", 1, {1, 1}},
        {13, "Big Bright Hall", 0, {1, 2}}, {13, "Freezer", 0, {1, 1}},   {13, "Reactor", 0, {1, 2}}};
    return presets;
}

std::vector<int32_t> MiniFxPresets::ids()
{
    std::vector<int32_t> result;
    for (const auto& p : list())
        if (result.empty() || result.back() != p.id)
            result.push_back (p.id);
    return result;
}

juce::String MiniFxPresets::fileName (int kind, int presetIndex)
{
    return "kind" + juce::String (kind) + "-" + juce::String (presetIndex).paddedLeft ('0', 2) + ".fts";
}

namespace
{
    /** The entries of both kinds, grouped by id, built once. */
    struct PresetEntries
    {
        std::array<std::map<int32_t, std::vector<TweakSheetEntry>>, 2> byKind;

        PresetEntries()
        {
            const auto& presets = MiniFxPresets::list();
            for (int kind = 0; kind < 2; ++kind)
                for (size_t i = 0; i < presets.size(); ++i)
                {
                    const auto& p = presets[i];
                    const auto* sheet = findEmbeddedPresetSheet (
                        MiniFxPresets::fileName (kind, static_cast<int> (i)).toRawUTF8());
                    if (sheet == nullptr) // the one-value sheet is the two-value one
                        sheet = findEmbeddedPresetSheet (
                            MiniFxPresets::fileName (1, static_cast<int> (i)).toRawUTF8());
                    // A preset with no sheet under either name still gets an entry, with null data
                    // and size 0, so the count per id matches the table.
                    byKind[static_cast<size_t> (kind)][p.id].push_back (TweakSheetEntry::make (
                        sheet != nullptr ? sheet->data : nullptr, sheet != nullptr ? sheet->size : 0, p.name,
                        p.attributeA, 1, p.variant[kind]));
                }
        }
    };
} // namespace

TweakSheetEntry* MiniFxPresets::entries (int kind, int32_t id, int& count)
{
    static PresetEntries all;
    count = 0;
    if (kind < 0 || kind > 1)
        return nullptr;
    auto& map = all.byKind[static_cast<size_t> (kind)];
    // Uses find because operator[] would add an empty group for an unknown id to the shared map.
    const auto found = map.find (id);
    if (found == map.end())
        return nullptr;
    count = static_cast<int> (found->second.size());
    return found->second.data();
}

} // namespace fx
