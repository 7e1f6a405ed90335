#pragma once

#include "effects/Tweakable.h"

#include <juce_core/juce_core.h>

namespace fx
{

/** The built-in sheet every mixer column's filter macro starts from: Power on, Amount 0.395 on both
    sides, the filter's mappings and values, and the leveller's mappings (153 records, reserved 2). */
struct ColumnFilterSheet
{
    /** The sheet's ".fts" bytes, built on first use. Any thread. */
    static const juce::MemoryBlock& bytes();

    /** Reads the sheet and applies it to `macro` (a two-source macro over the column filter); false
        when it does not read. Caller's thread. */
    static bool applyTo (Tweakable& macro);
};

} // namespace fx
