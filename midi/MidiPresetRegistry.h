#pragma once

#include "midi/MidiMappingPreset.h"

#include "foundation/core/Ref.h"

#include <map>
#include <vector>

namespace midi
{

/** The process-wide set of MIDI presets, in registration order, found by id and by display name (exact,
    case-sensitive). Filled once at start-up before any mapping is read, only read afterwards: lookups
    take no lock. */
class MidiPresetRegistry
{
public:
    /** The process's registry, made on first use under a lock. Any thread. */
    static MidiPresetRegistry& getInstance();

    /** Deletes the process's registry, releasing its presets. Program shut-down, message thread. */
    static void deleteInstance();

    MidiPresetRegistry() = default;

    /** Appends the preset and indexes it by id and name; null is ignored. Start-up, message thread. */
    void add (MidiMappingPreset* preset);

    /** The number of presets. */
    int getCount() const noexcept { return static_cast<int> (presets.size()); }

    /** The preset at the index, or null for an index outside 0..count - 1. */
    MidiMappingPreset* getAt (int index) const noexcept;

    /** The preset of the id, or null (always for the null id 0). */
    MidiMappingPreset* findById (const lube::Id& id) const;

    /** The preset of exactly that name, or null (always for the empty name). */
    MidiMappingPreset* findByName (const juce::String& name) const;

private:
    std::vector<core::Ref<MidiMappingPreset>> presets;
    std::map<uint64_t, MidiMappingPreset*> byId;
    std::map<juce::String, MidiMappingPreset*> byName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPresetRegistry)
};

} // namespace midi
