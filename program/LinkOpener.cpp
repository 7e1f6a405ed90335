#include "program/LinkOpener.h"

#include "foundation/sys/ToolStarter.h"

namespace program
{

bool openWebLink (const juce::String& link)
{
    const auto scheme = juce::URL (link).getScheme().toLowerCase();

    if ((scheme != "http" && scheme != "https") || link.containsAnyOf ("\r\n"))
    {
        juce::Logger::writeToLog ("A link that is not a web address was not opened");
        return false;
    }

    return sys::startDetachedTool ({"xdg-open", link});
}

} // namespace program
