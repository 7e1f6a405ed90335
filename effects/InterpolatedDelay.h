#pragma once

#include <cstdint>
#include <memory>

namespace xfx
{

/** The flanger's stereo delay of up to 1001 ms, read with four-point Hermite interpolation and fed
    back. Lines sized in `allocate`; the audio thread only steps them. */
class InterpolatedDelay
{
public:
    /** Sizes and clears both lines for a rate. Allocates. */
    void allocate (float rate);

    /** A new delay in ms (taken only when it differs). Audio thread. */
    void setDelay (float ms) noexcept;

    /** The feedback: 0.999 from 1 up, 0 below 0. Audio thread. */
    void setFeedback (float x) noexcept;

    /** One sample through line `channel`; the delay stage's result (the delayed sample × feedback), or
        the input itself while the delay is 0 samples. Audio thread. */
    float step (int channel, float input) noexcept;

    float sampleRate = 44100.0f;
    float maxMs = 1001.0f;
    float delayMs = 1001.0f;
    float delaySamples = 0.0f;
    float feedback = 0.0f;

    struct Line
    {
        std::unique_ptr<float[]> buffer;
        int32_t writeIndex = 0;
        double length = 0.0;
        double maxMs = 1001.0;
        double sampleRate = 44100.0;
    };

    Line lines[2];
};

} // namespace xfx
