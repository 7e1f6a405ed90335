#pragma once

#include "settings/ProgramVersion.h"

#include <juce_core/juce_core.h>

namespace control
{
class ControlCenter;
} // namespace control

namespace settings
{
class SettingsFile;
} // namespace settings

// The program's values and hooks for the rest of the system, read from the current program, so that no
// subsystem holds the program object. Valid while the program object exists; outside that time (a
// programming error) they answer empty values, null or false and do nothing. The identity values never
// change after construction and may be read on any thread; the others say their thread.
namespace torvane_program
{

/** The application name given at construction. Any thread. */
juce::String getApplicationName();

/** The application name, and a blank and the version's stage name when that is not empty. Any thread. */
juce::String getApplicationNameWithStage();

/** The program's full name: name with stage, a blank and the version text. Any thread. */
juce::String getFullApplicationName();

/** The company name given at construction. Any thread. */
juce::String getCompanyName();

/** The application identifier given at construction. Any thread. */
juce::String getApplicationId();

/** The analytics tracking identifier given at construction. Any thread. */
juce::String getTrackingId();

/** The program's settings folder. Any thread. */
juce::File getSettingsFolder();

/** The program's user-data folder. Any thread. */
juce::File getUserDataFolder();

/** The program's version record itself (not a copy). Any thread. */
const ProgramVersion& getProgramVersion();

/** Index 0: the first web address; any other index: the second. Message thread. */
juce::URL getWebAddress (int index);

/** The settings file, null before initialise created it and after shut-down. Any thread; the file has
    its own lock. */
settings::SettingsFile* getSettingsFile();

/** The control centre, null before initialise created it and after shut-down. Any thread. */
control::ControlCenter* getControlCenter();

/** Saves the settings now when they have unsaved changes; nothing without a settings file. Message
    thread. */
void saveSettings();

/** Tells the program's userIdentified hook about the logged-in user. Message thread. */
void notifyUserIdentified (const juce::String& userName, const juce::String& email);

/** The program's toggleAuxiliaryWindow: opens or closes the preferences. Message thread. */
void togglePreferences();

/** The program's isAuxiliaryWindowVisible. Message thread. */
bool isPreferencesVisible();

} // namespace torvane_program
