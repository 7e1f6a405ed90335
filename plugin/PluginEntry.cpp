// The plug-in's entry: the wrappers (VST3, LV2) call it once per instance the host makes.

#include "plugin/TorvaneShellProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TorvaneShellProcessor (&TorvaneShellProcessor::createRealProcessor);
}
