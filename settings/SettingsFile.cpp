#include "settings/SettingsFile.h"

#include "settings/RecentlyOpenedSessionsSettings.h"

namespace settings
{

namespace settings_file_detail
{
    juce::PropertiesFile::Options fileOptions (bool allowSaving)
    {
        juce::PropertiesFile::Options options;
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = !allowSaving;
        options.millisecondsBeforeSaving = -1;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.processLock = nullptr;
        return options;
    }
} // namespace settings_file_detail

SettingsFile::SettingsFile (const juce::PropertySet& overrides, const juce::File& file)
{
    openFile (file);

    // Only keys the file already has take the overriding text; the others add nothing to it.
    const auto keys = propertiesFile->getAllProperties().getAllKeys();

    for (const auto& key : keys)
        if (overrides.containsKey (key))
            propertiesFile->setValue (key, overrides.getValue (key));
}

void SettingsFile::openFile (const juce::File& file)
{
    propertiesFile = std::make_unique<juce::PropertiesFile> (file, settings_file_detail::fileOptions (true));

    if (propertiesFile->isValidFile() || !file.existsAsFile())
        return;

    // Starting empty and saving later would replace every stored setting: keep the damaged file beside
    // the new one instead, for whoever wants to recover it.
    propertiesFile.reset();
    const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false);

    if (file.moveFileTo (aside))
    {
        juce::Logger::writeToLog ("Settings: the settings file " + file.getFullPathName().quoted() +
                                  " could not be read; it was moved to " + aside.getFullPathName().quoted() +
                                  " and the settings start from their defaults");
        propertiesFile =
            std::make_unique<juce::PropertiesFile> (file, settings_file_detail::fileOptions (true));
        return;
    }

    unreadableFileProblem = "the settings file " + file.getFullPathName().quoted() +
                            " could not be read nor moved aside; settings are not saved, so that it is kept";
    juce::Logger::writeToLog ("Settings: " + unreadableFileProblem);
    propertiesFile = std::make_unique<juce::PropertiesFile> (file, settings_file_detail::fileOptions (false));
}

SettingsFile::~SettingsFile()
{
    stopTimer();

    if (propertiesFile->needsToBeSaved() && unreadableFileProblem.isEmpty())
    {
        if (!propertiesFile->save())
            juce::Logger::writeToLog ("Settings: the settings file " +
                                      propertiesFile->getFile().getFullPathName().quoted() +
                                      " could not be written; the last changes are lost");
    }

    // Whatever happened above, the properties file must not try again on its own.
    propertiesFile->setNeedsToBeSaved (false);
}

void SettingsFile::load (bool soundcardGroup, bool keyboardAndMidiGroups)
{
    savingSuspended = true;

    if (soundcardGroup)
    {
        loadGroup ("Soundcard", *propertiesFile);
        soundcardLoaded = true;
    }

    if (keyboardAndMidiGroups)
    {
        loadGroup ("Keyboard", *propertiesFile);
        keyboardLoaded = true;
        loadGroup ("Midi", *propertiesFile);
        midiLoaded = true;
    }

    if (!soundcardGroup && !keyboardAndMidiGroups)
    {
        loadAll (*propertiesFile);
        mainLoaded = true;
    }

    savingSuspended = !(soundcardLoaded && keyboardLoaded && midiLoaded && mainLoaded);
}

juce::Result SettingsFile::saveIfNeeded()
{
    if (savingSuspended)
        return juce::Result::ok();

    storeAll (*propertiesFile);
    stopTimer();

    if (!propertiesFile->needsToBeSaved())
        return juce::Result::ok();

    if (unreadableFileProblem.isNotEmpty())
        return juce::Result::fail (unreadableFileProblem);

    if (propertiesFile->save())
        return juce::Result::ok();

    const auto problem =
        "the settings file " + propertiesFile->getFile().getFullPathName().quoted() +
        " could not be written; the settings are kept in memory and written at the next save";
    juce::Logger::writeToLog ("Settings: " + problem);
    return juce::Result::fail (problem);
}

void SettingsFile::storeAll (juce::PropertySet& set)
{
    if (auto* recent = getRecentSessions())
        recent->store (set);

    for (const auto& group : getGroups())
        group->storeState (set);

    const juce::ScopedLock sl (getManagerLock());

    for (const auto& entry : getSettings())
        if (entry.second.isPersistent())
            entry.second.store (set);
}

void SettingsFile::loadAll (const juce::PropertySet& set)
{
    if (auto* recent = getRecentSessions())
        recent->load (set);

    const juce::ScopedLock sl (getManagerLock());

    for (auto& entry : getSettings())
        if (entry.second.isPersistent())
            entry.second.load (set);
}

void SettingsFile::loadGroup (const juce::String& name, juce::PropertySet& set)
{
    if (auto* group = getGroup (name))
        group->loadState (set);
}

void SettingsFile::storeDefaults (juce::PropertySet& set)
{
    if (auto* recent = getRecentSessions())
        recent->clear (set);

    for (const auto& group : getGroups())
        group->clearState (set);

    const juce::ScopedLock sl (getManagerLock());

    for (const auto& entry : getSettings())
        entry.second.storeDefault (set);
}

bool SettingsFile::settingsFileExists() const
{
    return propertiesFile->getFile().existsAsFile();
}

void SettingsFile::settingsModified()
{
    if (!savingSuspended)
        startTimer (kStoreDelayMs);
}

void SettingsFile::timerCallback()
{
    if (savingSuspended)
    {
        startTimer (kStoreDelayMs);
        return;
    }

    storeAll (*propertiesFile);
    stopTimer();
}

} // namespace settings
