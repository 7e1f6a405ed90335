#pragma once

#include "settings/SettingsManager.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace settings
{

/** The settings manager bound to one XML properties file. It reads the stored values in two stages at
    start-up (every setting, then the sound-card, keyboard and MIDI groups once the controllers exist),
    stores changes into the in-memory property set one second after the last of them, and writes the file
    when asked. Nothing is stored or saved until every stage has run, so values not yet loaded never
    overwrite stored ones. Keys no setting uses stay in the file, and non-persistent settings are never
    written. A file that cannot be read is moved aside, never overwritten; a write goes to a temporary
    file beside the file and replaces it by renaming, and a failed write is reported. Message thread. */
class SettingsFile : public SettingsManager, private juce::Timer
{
public:
    /** Opens the file (reading it at once); a key present both in the file and in the overriding set takes
        the overriding set's text. An unreadable file is renamed to a sibling ending in ".unreadable". */
    SettingsFile (const juce::PropertySet& overrides, const juce::File& file);

    /** Writes unwritten changes once more, reporting a failure to the log. */
    ~SettingsFile() override;

    /** The staged load: with neither flag every persistent setting, else the "Soundcard" group and/or the
        "Keyboard" and "Midi" groups. Saving resumes once all four stages have run. */
    void load (bool soundcardGroup, bool keyboardAndMidiGroups);

    /** Stores everything into the property set and writes the file when a text changed. Does nothing
        while saving is suspended. Fails, with the reason, when the file could not be written; the values
        stay in memory and a later save tries again. */
    juce::Result saveIfNeeded();

    /** Stores the recent sessions, every group's state and every persistent setting into the set. */
    void storeAll (juce::PropertySet& set);

    /** Loads the recent sessions, then every persistent setting, from the set. */
    void loadAll (const juce::PropertySet& set);

    /** The first group of that name restores its state from the set; nothing when there is none. */
    void loadGroup (const juce::String& name, juce::PropertySet& set);

    /** Clears the recent sessions and every group's state and writes every setting's default. */
    void storeDefaults (juce::PropertySet& set);

    /** True when the file exists and is a file. */
    bool settingsFileExists() const;

    /** The properties file (the program hands it to its settings upgrader). */
    juce::PropertiesFile& getPropertiesFile() noexcept { return *propertiesFile; }

    /** True once the "Soundcard" stage has run. */
    bool isSoundcardLoaded() const noexcept { return soundcardLoaded; }

    /** True until every loading stage has run. */
    bool isSavingSuspended() const noexcept { return savingSuspended; }

    /** The delay between the last change and its store into the property set, in milliseconds. */
    static constexpr int kStoreDelayMs = 1000;

    /** Restarts the store timer unless saving is suspended. */
    void settingsModified() override;

private:
    void timerCallback() override;
    void openFile (const juce::File& file);

    bool savingSuspended = false;
    bool soundcardLoaded = false;
    bool keyboardLoaded = false;
    bool midiLoaded = false;
    bool mainLoaded = false;
    juce::String unreadableFileProblem;
    std::unique_ptr<juce::PropertiesFile> propertiesFile;

    JUCE_LEAK_DETECTOR (SettingsFile)
};

} // namespace settings
