#pragma once

#include <juce_core/juce_core.h>

namespace sys
{

/** Opens a file or folder with the desktop's handler: `xdg-open` started with the path as its one argument,
    no shell, not waited for, reaped when it ends. Any thread. */
bool openWithDesktop (const juce::File& target);

} // namespace sys
