#include "audio/LoopSeamRenderer.h"

namespace brio
{

namespace
{
    /** Multiplies `length` samples from `offset` in every channel by start, start + step, ... */
    void weighSeamRun (float* const* channels, int offset, int length, double startWeight,
                       double step) noexcept
    {
        if (length <= 0)
            return;

        for (auto* const* channel = channels; *channel != nullptr; ++channel)
        {
            auto* samples = *channel + offset;

            if (step == 0.0 && startWeight == 1.0)
                continue;

            if (step == 0.0 && startWeight == 0.0)
            {
                juce::FloatVectorOperations::clear (samples, length);
                continue;
            }

            for (int i = 0; i < length; ++i)
                samples[i] *= (float)(startWeight + step * i);
        }
    }
} // namespace

LoopSeamRenderer::LoopSeamRenderer (juce::int64 fadeLengthToUse) : configuredFadeLength (fadeLengthToUse)
{
    updateFadeLength();
}

void LoopSeamRenderer::setLoopStart (juce::int64 position) noexcept
{
    loopStart = position;
    updateFadeLength();
}

void LoopSeamRenderer::setLoopEnd (juce::int64 position) noexcept
{
    loopEnd = position;
    updateFadeLength();
}

void LoopSeamRenderer::updateFadeLength() noexcept
{
    const auto loopLength = loopEnd - loopStart;
    fadeLength = loopLength < 2 * configuredFadeLength ? loopLength / 2 : configuredFadeLength;
    fadeLength = juce::jmax ((juce::int64)0, fadeLength);
}

void LoopSeamRenderer::render (float* const* channels, int numSamples, juce::int64 position) noexcept
{
    const auto skipThisFadeIn = skipFadeIn;
    skipFadeIn = false;

    const auto loopLength = loopEnd - loopStart;
    const auto fade = fadeLength;

    // A loop of one sample, or a medium of one sample, leaves no room for a fade: d / L has no meaning.
    if (channels == nullptr || numSamples <= 0 || loopLength <= 0 || fade <= 0)
        return;

    // Distance from the loop's beginning in the direction of play.
    auto distance = reversed ? loopEnd - position : position - loopStart;

    if (distance < 0)
        return;

    distance %= loopLength;
    const auto fadeOutStart = loopLength - fade;
    const auto step = 1.0 / (double)fade;
    int offset = 0;
    auto firstPass = true;

    // Past the loop's end the piece goes on as the next pass, which begins with its fade-in.
    while (offset < numSamples)
    {
        const auto count = (int)juce::jmin ((juce::int64) (numSamples - offset), loopLength - distance);

        if (distance < fade && !(firstPass && skipThisFadeIn))
            weighSeamRun (channels, offset, (int)juce::jmin ((juce::int64)count, fade - distance),
                          (double)distance * step, step);

        if (distance + count > fadeOutStart)
        {
            const auto from = (int)juce::jmax ((juce::int64)0, fadeOutStart - distance);
            weighSeamRun (channels, offset + from, count - from,
                          (double)(loopLength - distance - from) * step, -step);
        }

        offset += count;
        distance = 0;
        firstPass = false;
    }
}

} // namespace brio
