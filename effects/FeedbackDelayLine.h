#pragma once

#include <cstdint>
#include <memory>

namespace xfx
{

/** One mono line of the delay block: up to 12.8 s at the instance rate, read linearly between two
    samples and fed back from its previous output. Allocated once; the audio thread only steps it. */
class FeedbackDelayLine
{
public:
    /** Sizes the line for a rate (length = rate × 12.8 s + 1) and clears it. Allocates. */
    void allocate (float rate);

    /** Zeroes the samples. Processing thread. */
    void clear() noexcept;

    /** The delay in ms; below 1 ms the feedback fades with it. Audio thread. */
    void setDelay (float ms) noexcept;

    /** The feedback asked for, limited to 0..0.999 (0 while the delay is 0 samples). Audio thread. */
    void setFeedback (float value) noexcept;

    /** One sample in, one out. Audio thread. */
    float step (float input) noexcept;

    /** The samples the allocation holds. */
    int32_t getCapacity() const noexcept { return capacity; }

    float maxMs = 12800.0f;
    float delayMs = 0.0f;
    float delaySamples = 0.0f;
    float feedback = 0.0f;
    float feedbackSetting = 0.0f;
    float sampleRate = 44100.0f;
    float lastOut = 0.0f;
    int32_t writeIndex = 0;
    int32_t length = 0;

private:
    std::unique_ptr<float[]> buffer;
    int32_t capacity = 0;
};

} // namespace xfx
