/*
 * Builds paths only: neither the folder nor the file is created here.
 */
#include "settings/SettingsLocation.h"

namespace settings
{

juce::File SettingsLocation::getSettingsFolder (const juce::String& folderName)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (juce::File::createLegalFileName (folderName));
}

juce::File SettingsLocation::getSettingsFilePath (const juce::File& folder, const juce::String& programName)
{
    // A dot in the name starts its extension: "Tool 1.5" gives "tool 1.settings".
    return folder.getChildFile (juce::File::createLegalFileName (programName.toLowerCase()))
        .withFileExtension ("settings");
}

} // namespace settings
