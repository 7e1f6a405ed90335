#pragma once

#include <cstdint>

namespace xfx
{

/** How a DSP block is built: frames per second, 1 (mono) or 2 (interleaved stereo) channels, tempo in
    beats per minute. A plain value. */
struct DspConfig
{
    int32_t sampleRate = 44100;
    int32_t channels = 2;
    float tempo = 120.0f;
};

} // namespace xfx
