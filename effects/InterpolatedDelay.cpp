/*
 * Runs two circular delay lines that share one delay time and feedback. The setters only store
 * numbers; step reads behind the write index, feeds the result back into the line and moves on. An
 * unallocated line has length 0 and returns its input.
 */
#include "effects/InterpolatedDelay.h"

#include <cmath>

namespace xfx
{

void InterpolatedDelay::allocate (float rate)
{
    sampleRate = rate;
    for (auto& line : lines)
    {
        line.sampleRate = rate;
        line.length = std::trunc (static_cast<double> (rate) * line.maxMs / 1000.0);
        line.buffer.reset (new float[static_cast<size_t> (line.length)]());
        line.writeIndex = 0;
    }
}

void InterpolatedDelay::setDelay (float ms) noexcept
{
    if (ms == delayMs)
        return;
    delaySamples = sampleRate * ms / 1000.0f;
    delayMs = ms;
}

void InterpolatedDelay::setFeedback (float x) noexcept
{
    feedback = x >= 1.0f ? 0.999f : (x < 0.0f ? 0.0f : x);
}

float InterpolatedDelay::step (int channel, float input) noexcept
{
    auto& line = lines[channel];
    const auto length = static_cast<int32_t> (line.length);
    // The negated comparison also sends a NaN delay down this path, which neither writes nor
    // advances the line.
    if (!(delaySamples > 0.0f) || length < 4)
        return input;

    float* buffer = line.buffer.get();
    const int32_t w = line.writeIndex;
    double r = w - static_cast<double> (delaySamples);
    if (r < 0.0)
        r += line.length;
    // With w = 100 and a delay of 10.25 samples, r is 89.75, so i is 89, t is 0.75 and samples 88
    // to 91 are read.
    auto i = static_cast<int32_t> (std::floor (r));
    // Adding the length to a tiny negative r can round up to the length itself, one past the end.
    if (i >= length)
        i -= length;
    const auto t = static_cast<float> (r - std::floor (r));
    const int32_t i1 = i + 1 >= length ? 0 : i + 1;
    const int32_t i2 = i1 + 1 >= length ? 0 : i1 + 1;
    const float ym1 = i < 1 ? buffer[length - 1] : buffer[i - 1];
    const float y0 = buffer[i];
    const float y1 = buffer[i1];
    const float y2 = buffer[i2];
    const float c1 = (y1 - ym1) * 0.5f;
    const float c2 = ym1 - 2.5f * y0 + 2.0f * y1 - y2 * 0.5f;
    const float c3 = 1.5f * (y0 - y1) + (y2 - ym1) * 0.5f;
    const float out = y0 + t * (c1 + t * (c2 + t * c3));
    buffer[w] = feedback * out + input;
    line.writeIndex = w + 1 >= length ? 0 : w + 1;
    return out * feedback;
}

} // namespace xfx
