/*
 * Lowers the sample rate and the resolution by holding one quantised sample per channel until a
 * phase counter passes 1. The held values and the phase carry over between blocks, so the block
 * size does not shift the capture points.
 */
#include "effects/BitCrusher.h"

#include <cmath>

namespace audio
{

void BitCrusher::prepare (double streamRate, int32_t channels)
{
    sampleRate = streamRate;
    numChannels = juce::jmax (0, channels);
    // Zeroed, so the output is silent until the first capture.
    held.reset (new float[static_cast<size_t> (numChannels)]());
    phase = 0.0f;
}

void BitCrusher::release() noexcept
{
    held.reset();
    numChannels = 0;
    sampleRate = 0.0;
}

void BitCrusher::process (ProcessBuffer<float>& view) noexcept
{
    if (!(sampleRate > 0.0) || held == nullptr)
        return;
    // The quantising step: 3 bits give 0.125.
    const float q = std::pow (2.0f, -static_cast<float> (bits.load (std::memory_order_relaxed)));
    const auto ratio = static_cast<float> (rate.load (std::memory_order_relaxed) / sampleRate);
    const int channels = juce::jmin (numChannels, view.getNumChannels());

    while (view.getNumFrames() > 0)
    {
        const int frames = juce::jmin (32, view.getNumFrames());
        float reached = phase;
        for (int c = 0; c < channels; ++c)
        {
            float* samples = view.getChannel (c);
            // Every channel starts from the same phase, so all capture on the same frames; the
            // member is updated only after the last channel.
            float p = phase;
            float& value = held[static_cast<size_t> (c)];
            for (int i = 0; i < frames; ++i)
            {
                p += ratio;
                // At 11025 Hz in a 44100 Hz stream the ratio is 0.25: the first capture falls on
                // the fifth sample, when p reaches 1.25, and later ones follow every four.
                if (p > 1.0f)
                {
                    value = q * std::round (samples[i] / q + 0.5f);
                    p -= 1.0f;
                }
                samples[i] = value;
            }
            reached = p;
        }
        phase = reached;
        view.advance (frames);
    }
}

} // namespace audio
