#include "foundation/sys/DesktopOpener.h"

namespace sys
{

bool openWithDesktop (const juce::File& target)
{
    juce::ChildProcess opener;
    return opener.start (juce::StringArray{"xdg-open", target.getFullPathName()}, 0);
}

} // namespace sys
