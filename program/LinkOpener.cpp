#include "program/LinkOpener.h"

#include "foundation/sys/DesktopOpener.h"

namespace program
{

bool openWebLink (const juce::String& link)
{
    return sys::openWebLink (link);
}

} // namespace program
