#include "program/LinkOpener.h"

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

    juce::ChildProcess child;
    return child.start (juce::StringArray{"xdg-open", link}, 0);
}

} // namespace program
