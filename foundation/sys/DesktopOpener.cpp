/*
 * Passes files and web links to xdg-open through startDetachedTool, so true means the tool was
 * started, not that anything opened.
 */
#include "foundation/sys/DesktopOpener.h"

#include "foundation/sys/ToolStarter.h"

namespace sys
{

bool openWithDesktop (const juce::File& target)
{
    return startDetachedTool ({"xdg-open", target.getFullPathName()});
}

bool openWebLink (const juce::String& link)
{
    // Lower-cased so that a scheme written HTTPS passes too.
    const auto scheme = juce::URL (link).getScheme().toLowerCase();

    if ((scheme != "http" && scheme != "https") || link.containsAnyOf ("\r\n"))
    {
        juce::Logger::writeToLog ("A link that is not a web address was not opened");
        return false;
    }

    return startDetachedTool ({"xdg-open", link});
}

} // namespace sys
