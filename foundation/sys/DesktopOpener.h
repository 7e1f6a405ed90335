#pragma once

#include <juce_core/juce_core.h>

namespace sys
{

/** Opens a file or folder with the desktop's handler: `xdg-open` started with the path as its one argument,
    no shell, not waited for, reaped when it ends. Any thread. */
bool openWithDesktop (const juce::File& target);

/** Opens a web link from outside in the user's browser: only "http" and "https" links, handed to
    `xdg-open` as its one argument without a shell (not waited for, reaped when it ends); any other link
    is logged and ignored. Any thread. */
bool openWebLink (const juce::String& link);

} // namespace sys
