/*
 * Interleaves the port declarations: two channels give Input0, Output0, Input1, Output1.
 */
#include "effects/BusUnit.h"

namespace audio
{

void BusUnit::declarePorts (PortsDescription& ports)
{
    for (int i = 0; i < numChannels; ++i)
    {
        ports.addInput ("Input" + juce::String (i));
        ports.addOutput ("Output" + juce::String (i));
    }
}

} // namespace audio
