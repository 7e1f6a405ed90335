#pragma once

#include <cstdint>

namespace audio
{

/** What a unit is prepared for: the sample rate and the largest number of frames one process call will
    carry. A plain value. */
struct ProcessSetup
{
    double sampleRate = 0.0;
    int32_t blockSize = 0;
};

} // namespace audio
