#include "program/ApplicationExecutableFile.h"

namespace torvane_program
{

juce::File getApplicationExecutableFile()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

} // namespace torvane_program
