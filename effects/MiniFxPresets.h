#pragma once

#include "effects/TweakSheetEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace fx
{

/** The fifteen built-in mini-effect presets: their effect ids, names and attributes, and their
    catalogue entries over the sheets compiled into the program (kind 0 one-value, kind 1 two-value). */
struct MiniFxPresets
{
    /** One preset as the catalogues list it. */
    struct Info
    {
        int32_t id;
        const char* name;
        uint8_t attributeA;
        int32_t variant[2];
    };

    /** The presets in catalogue order (ids ascending). Any thread. */
    static const std::vector<Info>& list();

    /** The effect ids in ascending order. Any thread. */
    static std::vector<int32_t> ids();

    /** The entries of `kind` for `id` (static, shared by every factory) and their count; null and 0 for
        an unknown id or kind. Main thread (built on first use). */
    static TweakSheetEntry* entries (int kind, int32_t id, int& count);

    /** The file of a preset's sheet in effects/presets: "kind1-07.fts" (kind-0 files exist only where the
        one-value sheet differs). Any thread. */
    static juce::String fileName (int kind, int presetIndex);
};

} // namespace fx
