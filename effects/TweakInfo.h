#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace fx
{

/** The descriptor of one tweak, owned by whoever declares the tweak (as a rule a table built on first
    use). A plain value. */
struct TweakInfo
{
    /** The tweak's name, used to find tweaks and stored in presets. */
    juce::String name;
    /** 0 boolean, 1 and 2 numeric, -1 the invalid descriptor. */
    int32_t kind = -1;
    /** 1 on tempo-synchronisation tweaks, 0 or a declaring effect's own value elsewhere, -1 invalid. */
    int32_t isTime = -1;
    /** 3 read and write, 1 read-only. */
    int32_t access = 0;
    /** The declared default value. */
    double defaultValue = 0.0;
    /** How many values a preset stores: 1, 2, or 0 for tempo-synchronisation tweaks. */
    int32_t valueCount = 1;

    /** The one process-wide invalid descriptor: empty name, kind -1, isTime -1, access 0, default 0,
        one value. Any thread. */
    static const TweakInfo& invalid() noexcept;
};

} // namespace fx
