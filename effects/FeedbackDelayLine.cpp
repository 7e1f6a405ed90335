#include "effects/FeedbackDelayLine.h"

#include <algorithm>
#include <cmath>

namespace xfx
{

void FeedbackDelayLine::allocate (float rate)
{
    sampleRate = rate;
    length = static_cast<int32_t> (rate * maxMs * 0.001f) + 1;
    // Whole thousands and one more of them: the read one past the last sample stays inside.
    capacity = 1001 * ((length + 999) / 1000);
    buffer.reset (new float[static_cast<size_t> (capacity)]());
    writeIndex = 0;
    lastOut = 0.0f;
}

void FeedbackDelayLine::clear() noexcept
{
    std::fill (buffer.get(), buffer.get() + capacity, 0.0f);
}

void FeedbackDelayLine::setDelay (float ms) noexcept
{
    delayMs = ms;
    delaySamples = sampleRate * ms * 0.001f;
    feedback = ms < 1.0f ? feedbackSetting - (1.0f - ms) : feedbackSetting;
    feedback = std::max (feedback, 0.0f);
}

void FeedbackDelayLine::setFeedback (float value) noexcept
{
    const float limited = std::clamp (value, 0.0f, 0.999f);
    feedbackSetting = limited;
    feedback = delaySamples == 0.0f ? 0.0f : limited;
}

float FeedbackDelayLine::step (float input) noexcept
{
    if (length < 2)
        return input;
    const float d = std::clamp (delaySamples, 0.0f, static_cast<float> (length - 1));
    int32_t r = writeIndex - static_cast<int32_t> (std::ceil (d));
    if (r < 0)
        r += length;
    const float t = d - std::trunc (d);
    const float older = buffer[r];
    const float newer = buffer[r + 1];
    buffer[writeIndex] = feedback * lastOut + input;
    // At a delay of 0 samples the read meets the write: the input comes straight out.
    const float out = buffer[r] + t * (newer - older);
    if (++writeIndex >= length)
    {
        buffer[0] = buffer[length - 1];
        writeIndex = 1;
    }
    lastOut = out;
    return out;
}

} // namespace xfx
