#pragma once

#include <juce_core/juce_core.h>

namespace settings
{

/** The values given on the command line that override the settings file's; the program passes an empty
    set. */
class CmdLineOptions : public juce::PropertySet
{
public:
    /** An empty set; key names are case-sensitive, as in the settings file. Any thread. */
    CmdLineOptions() : juce::PropertySet (false) {}
};

} // namespace settings
