/*
 * Starts xdg-open on a path without waiting for it to finish.
 */
#include "engine/session/DesktopOpener.h"

namespace torvane_engine
{

bool openWithDesktop (const juce::File& target)
{
    // Destroying this object does not kill the launched process.
    juce::ChildProcess opener;
    return opener.start (juce::StringArray{"xdg-open", target.getFullPathName()}, 0);
}

} // namespace torvane_engine
