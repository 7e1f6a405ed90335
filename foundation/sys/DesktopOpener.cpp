#include "foundation/sys/DesktopOpener.h"

#include "foundation/sys/ToolStarter.h"

namespace sys
{

bool openWithDesktop (const juce::File& target)
{
    return startDetachedTool ({"xdg-open", target.getFullPathName()});
}

} // namespace sys
