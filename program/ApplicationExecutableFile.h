#pragma once

#include <juce_core/juce_core.h>

namespace torvane_program
{

/** The running process's executable (inside a plug-in, the host's). Any thread. */
juce::File getRunningExecutableFile();

/** The application's executable; its folder is where the default sample packs live. In the application
    the running one; inside a plug-in the one the application recorded in the settings folder both share,
    or none when it never ran there or has gone. Any thread. */
juce::File getApplicationExecutableFile();

/** The file in the settings folder where the application records where it is installed. Any thread. */
juce::File getApplicationLocationRecord (const juce::File& settingsFolder);

/** Records the application's executable in the settings folder, replacing the file whole (a failed write
    leaves the previous record); false when it could not be written. Message thread. */
bool recordApplicationLocation (const juce::File& settingsFolder, const juce::File& executable);

/** The executable recorded in the settings folder; none when nothing is recorded, the record is not an
    absolute path, or the file has gone. Any thread. */
juce::File readApplicationLocation (const juce::File& settingsFolder);

} // namespace torvane_program
