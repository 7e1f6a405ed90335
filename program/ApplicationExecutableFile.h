#pragma once

#include <juce_core/juce_core.h>

namespace torvane_program
{

/** The running application's executable; its folder is where the default sample packs live. Any thread. */
juce::File getApplicationExecutableFile();

} // namespace torvane_program
