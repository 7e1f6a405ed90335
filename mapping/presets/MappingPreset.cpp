/*
 * Holds a preset's identity and document and manages its option editors, which sit in a list
 * indexed by option number. Asking for an editor fills its slot through the derived class's
 * createOptionEditor, and later requests return the same object until clearOptionEditors deletes
 * it.
 */
#include "mapping/presets/MappingPreset.h"

namespace mapping
{

MappingPreset::MappingPreset (const juce::String& presetName, const lube::Id& presetId,
                              const juce::String& presetDocument)
    : name (presetName), id (presetId), document (presetDocument)
{
}

MappingPreset::~MappingPreset()
{
    clearOptionEditors();
}

bool MappingPreset::acceptsControlType (const juce::String&) const
{
    return false;
}

juce::String MappingPreset::getEventName (int) const
{
    return {};
}

MappingOptionEditor* MappingPreset::getOptionEditor (int index) const noexcept
{
    return index >= 0 && index < static_cast<int> (slots.size()) ? slots[static_cast<size_t> (index)]
                                                                 : nullptr;
}

MappingOptionEditor* MappingPreset::getOrCreateOptionEditor (int index)
{
    if (index < 0)
        return nullptr;

    // Asking for index 2 on an empty list adds three null slots; slots 0 and 1 stay empty until
    // requested themselves.
    while (static_cast<int> (slots.size()) <= index)
        slots.push_back (nullptr);

    auto& slot = slots[static_cast<size_t> (index)];
    // A null answer leaves the slot empty, so the next request tries again.
    if (slot == nullptr)
        slot = createOptionEditor (index);

    return slot;
}

void MappingPreset::clearOptionEditors()
{
    while (!slots.empty())
    {
        // Taken out of the list first, so that a view asking the preset during the deletion finds no
        // half-deleted editor.
        auto* editor = slots.back();
        slots.pop_back();
        delete editor;
    }
}

void MappingPreset::reportDocumentProblems (const juce::StringArray& problems)
{
    // Emptiness is tested first, so a report without problems does not use up the single logging;
    // the exchange lets just one of several threads through.
    if (problems.isEmpty() || problemsReported.exchange (true))
        return;

    for (const auto& problem : problems)
        juce::Logger::writeToLog ("Mapping presets: " + name + ": " + problem);
}

} // namespace mapping
