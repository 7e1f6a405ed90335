/*
 * Resamples the source at the ramped speed, one chunk at a time. For each chunk, renderChunk steps
 * the speed, fetches just enough input to cover the distance travelled plus the look-ahead,
 * interpolates, slides the history back and applies the gain. readPosition and heldLookAhead carry
 * the place in the history from one chunk to the next, so they have to change together with the
 * buffer's contents.
 */
#include "audio/ScratchMethod.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace brio
{

ScratchMethod::ScratchMethod (int channels) : interpolator (2), pullBuffer (2, kBufferFrames * 2)
{
    jassert (channels == 2); // the chunk step, interpolator and gain ramp run in stereo
    juce::ignoreUnused (channels);
    workBufferSize = kBufferFrames * numChannels;
    historyBufferSize = kBufferFrames * numChannels;
    workBuffer = brx::allocate32f (workBufferSize);
    historyBuffer = brx::allocate32f (historyBufferSize);
    pullBuffer.clear();
    setSampleRate (44100);
    reset();
}

ScratchMethod::~ScratchMethod()
{
    brx::free (workBuffer);
    brx::free (historyBuffer);
}

void ScratchMethod::setSource (juce::AudioSource* newSource, bool resetWhenChanged) noexcept
{
    if (newSource == source)
        return;
    source = newSource;
    if (resetWhenChanged)
        reset();
}

// Leaves silence before the read position; the speed ramp and the gain carry on as they were.
void ScratchMethod::reset() noexcept
{
    brx::zero32f (historyBuffer, historyBufferSize);
    brx::zero32f (workBuffer, workBufferSize);
    heldLookAhead = 0;
    readPosition = kHistoryFrames;
}

int ScratchMethod::getNumInputSamples (int numOutputSamples) const noexcept
{
    return (int)std::ceil ((double)numOutputSamples * (double)getSpeed());
}

int ScratchMethod::process (float* out, int frames) noexcept
{
    if (source == nullptr || frames <= 0)
        return 0;
    for (int done = 0; done < frames; done += kChunkFrames)
        renderChunk (out + done * numChannels, std::min (kChunkFrames, frames - done));
    return frames;
}

void ScratchMethod::renderChunk (float* out, int frames) noexcept
{
    stepRamp (frames);
    float s = getSpeed();
    if (std::abs (s) <= kStandstill)
        s = 0.0f;
    interpolator.setRatio (s);

    // Faster speeds need more input ahead: speed 4 asks for at least 20 frames. At standstill
    // nothing is fetched, so the source does not advance.
    const int lookAhead =
        s == 0.0f ? 0 : std::max ((int)std::ceil (5.0f * s), SincInterpolator::kZeroCrossings);
    const double end = readPosition + frames * (double)s;
    const auto endFrame = (int)std::ceil (end);
    // After a reset at speed 1, a chunk of 64 frames fetches 64 plus the look-ahead; the next one
    // already holds the look-ahead and fetches 64.
    const int toFetch = endFrame + lookAhead - kHistoryFrames - heldLookAhead;

    if (toFetch > 0)
    {
        const juce::AudioSourceChannelInfo info (&pullBuffer, 0, toFetch);
        source->getNextAudioBlock (info);
        consumedInputFrames += toFetch;
        const float* channels[2] = {pullBuffer.getReadPointer (0), pullBuffer.getReadPointer (1)};
        brx::interleave32f (workBuffer, channels, numChannels, toFetch);
        brx::antiDenormal32f (workBuffer, numChannels, toFetch);
        brx::copy32f (historyBuffer + (kHistoryFrames + heldLookAhead) * numChannels, workBuffer,
                      toFetch * numChannels);
    }

    interpolator.process (historyBuffer, readPosition, out, frames);

    // Move frame ⌈end⌉ to the history's read index, keeping every fetched frame not played past: when the
    // speed drops, the look-ahead fetched for the faster speed stays held instead of being skipped.
    const int validFrames = kHistoryFrames + heldLookAhead + std::max (toFetch, 0);
    const int shift = endFrame - kHistoryFrames;
    if (shift > 0)
        brx::move32f (historyBuffer, historyBuffer + shift * numChannels,
                      (validFrames - shift) * numChannels);
    heldLookAhead = validFrames - shift - kHistoryFrames;
    // Keeps the fraction, so the position stays less than one frame below kHistoryFrames or
    // exactly on it: three frames at speed 0.5 from there travel 1.5, the shift is 2 and the new
    // position is kHistoryFrames - 0.5.
    readPosition = end - shift;

    gain.apply (out, frames, gainOverrideActive ? (double)gainOverride : (double)s);
}

} // namespace brio
