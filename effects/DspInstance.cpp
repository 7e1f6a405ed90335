/*
 * Gives blocks their common parts: a value array filled from the parameter table, the creation
 * settings and a plain two-decimal value text.
 */
#include "effects/DspInstance.h"

#include <cstdio>

namespace xfx
{

DspInstance::DspInstance (const DspParameterDesc* table, int32_t count)
    : parameterCount (count), parameters (table), values (new float[static_cast<size_t> (count)])
{
    for (int32_t i = 0; i < count; ++i)
        values[static_cast<size_t> (i)] = table[i].defaultValue;
}

void DspInstance::setUp (int32_t rate, int32_t channelCount, float beatsPerMinute) noexcept
{
    sampleRate = rate;
    channels = channelCount;
    tempo = beatsPerMinute;
}

void DspInstance::copyValues (const float* newValues) noexcept
{
    for (int32_t i = 0; i < parameterCount; ++i)
        setValue (i, newValues[i]);
}

void DspInstance::formatValue (int32_t, char* text, int size, float value) const
{
    // The width of 5 is a minimum: 3.14159 gives a space and 3.14, and 1234.5 gives 1234.50.
    // Longer text is cut to fit `size`, terminator included.
    std::snprintf (text, static_cast<size_t> (size), "%5.2f", static_cast<double> (value));
}

} // namespace xfx
