#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace fx
{

/** One parameter as a wrapper describes it: its name, whether it can follow the tempo, and its initial
    normalised value. A plain value. */
struct ParameterDescription
{
    juce::String name;
    int32_t isTimeCapable = 0;
    double value = 0.0;
};

} // namespace fx
