/*
 * Keeps the MIDI presets in a list that owns them, with two maps of plain pointers beside it for
 * lookup by id and by name. Nothing is taken out of the list, so the pointers hold as long as the
 * registry.
 */
#include "midi/MidiPresetRegistry.h"

#include <memory>
#include <mutex>

namespace midi
{

namespace
{
    std::mutex instanceLock;
    std::unique_ptr<MidiPresetRegistry> instance;
} // namespace

MidiPresetRegistry& MidiPresetRegistry::getInstance()
{
    const std::scoped_lock held (instanceLock);
    if (instance == nullptr)
        instance = std::make_unique<MidiPresetRegistry>();
    return *instance;
}

// A later getInstance makes a new, empty registry.
void MidiPresetRegistry::deleteInstance()
{
    const std::scoped_lock held (instanceLock);
    instance.reset();
}

void MidiPresetRegistry::add (MidiMappingPreset* preset)
{
    if (preset == nullptr)
        return;

    presets.emplace_back (preset);
    // A second preset with the same id or name replaces the first in its map, while both stay
    // reachable through getAt.
    byId[preset->getId().getValue()] = preset;
    if (preset->getName().isNotEmpty())
        byName[preset->getName()] = preset;
}

MidiMappingPreset* MidiPresetRegistry::getAt (int index) const noexcept
{
    return index >= 0 && index < getCount() ? presets[static_cast<size_t> (index)].get() : nullptr;
}

MidiMappingPreset* MidiPresetRegistry::findById (const lube::Id& id) const
{
    if (id.isNull())
        return nullptr;
    const auto found = byId.find (id.getValue());
    return found != byId.end() ? found->second : nullptr;
}

MidiMappingPreset* MidiPresetRegistry::findByName (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;
    const auto found = byName.find (name);
    return found != byName.end() ? found->second : nullptr;
}

} // namespace midi
