#pragma once

#include "midi/MidiMappingPreset.h"

#include <initializer_list>

namespace midi
{

/** The editor after loading the one value under the key into it: the editors that the presets fill
    right after making them. Message thread. */
template <typename Editor> Editor* withValue (Editor* editor, const char* key, const juce::String& text)
{
    editor->loadValues ({{key, text}});
    return editor;
}

/** Saves the values of the preset's created editors of the indexes, in that order, into one fresh map
    stored under the object; nothing when none of them was created. Message thread. */
void storeOptions (const mapping::MappingPreset& preset, mapping::PresetParameters& parameters,
                   const juce::String& object, std::initializer_list<int> indexes);

/** Gives the values to the preset's editor of the index when it was created. Message thread. */
void loadOption (const mapping::MappingPreset& preset, int index, const mapping::ObjectParameters& values);

/** A MIDI preset whose every option writes one circuit object of its own: saving stores each created
    editor's values under its object, in index order, then the preset's fixed values; loading gives each
    created editor the stored values of its object. Message thread, as every preset. */
class MidiObjectOptionPreset : public MidiMappingPreset
{
public:
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;

protected:
    MidiObjectOptionPreset (const juce::String& name, const lube::Id& id, const juce::String& document);

    /** The circuit object the option's values go to, or "" past the options. */
    virtual juce::String objectOfOption (int index) const = 0;

    /** Stores the fixed values of the preset beside its options; nothing here. */
    virtual void saveFixed (mapping::PresetParameters&) const {}
};

} // namespace midi
