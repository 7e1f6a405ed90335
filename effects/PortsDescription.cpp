/*
 * Fills two fixed arrays of named ports; the four public adders share one helper that writes the
 * entries and moves the matching count.
 */
#include "effects/PortsDescription.h"

namespace audio
{

bool PortsDescription::append (std::array<Port, kMaxPorts>& ports, int32_t& count, const juce::String& first,
                               const juce::String* second)
{
    const int needed = second != nullptr ? 2 : 1;
    // Room for the whole pair is checked before anything is written, so half a pair is never left
    // behind. With 31 declared, a pair is refused but a single port still fits.
    if (count + needed > kMaxPorts)
        return false;

    ports[static_cast<size_t> (count)] = {first, second != nullptr};
    ++count;
    if (second != nullptr)
    {
        ports[static_cast<size_t> (count)] = {*second, false};
        ++count;
    }
    return true;
}

bool PortsDescription::addInput (const juce::String& name)
{
    return append (inputs, numInputs, name, nullptr);
}

bool PortsDescription::addOutput (const juce::String& name)
{
    return append (outputs, numOutputs, name, nullptr);
}

bool PortsDescription::addInputPair (const juce::String& first, const juce::String& second)
{
    return append (inputs, numInputs, first, &second);
}

bool PortsDescription::addOutputPair (const juce::String& first, const juce::String& second)
{
    return append (outputs, numOutputs, first, &second);
}

} // namespace audio
