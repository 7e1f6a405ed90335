#include "audio/LoopSeamRenderer.h"

#include "audio/LoopSeamWeights.h"

namespace brio
{

LoopSeamRenderer::LoopSeamRenderer (juce::int64 fadeLengthToUse) : configuredFadeLength (fadeLengthToUse)
{
    updateFadeLength();
}

void LoopSeamRenderer::setLoopStart (juce::int64 position) noexcept
{
    loopStart = (int64_t)position;
    updateFadeLength();
}

void LoopSeamRenderer::setLoopEnd (juce::int64 position) noexcept
{
    loopEnd = (int64_t)position;
    updateFadeLength();
}

void LoopSeamRenderer::updateFadeLength() noexcept
{
    FrameLength loopLength{0};
    loopLength = loopEnd - loopStart;
    fadeLength =
        loopLength < 2 * configuredFadeLength.value() ? loopLength.value() / 2 : configuredFadeLength.value();
    if (fadeLength < 0)
        fadeLength = (int64_t)0;
}

void LoopSeamRenderer::render (float* const* channels, int numSamples, juce::int64 position) noexcept
{
    const auto skipThisFadeIn = skipFadeIn;
    skipFadeIn = false;

    const FramePosition playPosition (position);
    const FrameLength block (numSamples);
    FrameLength loopLengthFrames{0};
    loopLengthFrames = loopEnd - loopStart;
    const auto loopLength = loopLengthFrames.value();
    const auto fade = fadeLength.value();

    // A loop of one sample, or a medium of one sample, leaves no room for a fade: d / L has no meaning.
    if (channels == nullptr || block < 1 || loopLength <= 0 || fade <= 0)
        return;

    // Distance from the loop's beginning in the direction of play.
    auto distance = (reversed ? loopEnd - playPosition : playPosition - loopStart).value();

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
        const auto count = (int)juce::jmin ((int64_t)(numSamples - offset), loopLength - distance);

        if (distance < fade && !(firstPass && skipThisFadeIn))
            weighSeamRun (channels, offset, (int)juce::jmin ((int64_t)count, fade - distance),
                          (double)distance * step, step);

        if (distance + count > fadeOutStart)
        {
            const auto from = (int)juce::jmax ((int64_t)0, fadeOutStart - distance);
            weighSeamRun (channels, offset + from, count - from,
                          (double)(loopLength - distance - from) * step, -step);
        }

        offset += count;
        distance = 0;
        firstPass = false;
    }
}

} // namespace brio
