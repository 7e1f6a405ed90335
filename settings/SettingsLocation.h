#pragma once

#include <juce_core/juce_core.h>

namespace settings
{

/** Where the settings file lies: the program's settings folder, and in it a file named after the program
    in lower case with the extension "settings". On Linux the settings folder is the user's application
    data folder (XDG_CONFIG_HOME, by default ~/.config) with the program's folder name. Any thread. */
class SettingsLocation
{
public:
    /** The user's application data folder with the folder name appended. */
    static juce::File getSettingsFolder (const juce::String& folderName);

    /** The settings file in the folder: the program's name in lower case (made a legal file name), with
        any extension of the name replaced by "settings". */
    static juce::File getSettingsFilePath (const juce::File& folder, const juce::String& programName);
};

} // namespace settings
