#include "program/ApplicationExecutableFile.h"

namespace torvane_program
{

juce::File getApplicationExecutableFile()
{
    // JUCE's answer joins a relative start path to the current folder, which the program changes at start;
    // the kernel's link names the file itself.
    const juce::File self ("/proc/self/exe");
    if (self.isSymbolicLink())
        if (const auto target = self.getLinkedTarget(); target.existsAsFile())
            return target;
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

} // namespace torvane_program
