#include "audio/ScratchMethod.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    /** A copy of a scratch's speed ramp, stepped ahead to find what the next chunks will ask for. */
    struct ScratchRampPreview : Scratch
    {
        explicit ScratchRampPreview (const Scratch& ramp) : Scratch (ramp) {}
        using Scratch::stepRamp;
    };

    /** ceil (x) as an int, without the library call that std::ceil is on this build's target. */
    inline int scratchCeil (double x) noexcept
    {
        const auto i = (int)x;
        return x > (double)i ? i + 1 : i;
    }
} // namespace

ScratchMethod::ScratchMethod (int channels) : interpolator (2)
{
    jassert (channels == 2); // the chunk step, interpolator and gain ramp run in stereo
    juce::ignoreUnused (channels);
    workBufferSize = kBufferFrames * numChannels;
    historyBufferSize = kBufferFrames * numChannels;
    workBuffer = brx::allocate32f (workBufferSize);
    historyBuffer = brx::allocate32f (historyBufferSize);
    prepare (kDefaultPullFrames);
    setSampleRate (44100);
    reset();
}

void ScratchMethod::prepare (int maxInputFramesPerPull)
{
    // At least what one chunk can ask for.
    pullBuffer.setSize (2, std::max (maxInputFramesPerPull, kBufferFrames));
    pullBuffer.clear();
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

ScratchMethod::ChunkStep ScratchMethod::chunkStep (float speed, double position, int held,
                                                   int frames) noexcept
{
    ChunkStep step;
    step.speed = std::abs (speed) <= kStandstill ? 0.0f : speed;
    const int lookAhead =
        step.speed == 0.0f ? 0
                           : std::max ((int)std::ceil (5.0f * step.speed), SincInterpolator::kZeroCrossings);
    step.end = position + frames * (double)step.speed;
    step.endFrame = (int)std::ceil (step.end);
    step.toFetch = step.endFrame + lookAhead - kHistoryFrames - held;
    const int validFrames = kHistoryFrames + held + std::max (step.toFetch, 0);
    step.shift = step.endFrame - kHistoryFrames;
    step.held = validFrames - step.shift - kHistoryFrames;
    step.validFrames = validFrames;
    return step;
}

int ScratchMethod::planPull (int frames, int& input) const noexcept
{
    ScratchRampPreview ramp (*this);
    double position = readPosition;
    int held = heldLookAhead;
    const int capacity = pullBuffer.getNumSamples();
    int done = 0;
    input = 0;

    while (done < frames)
    {
        const int n = std::min (kChunkFrames, frames - done);
        ramp.stepRamp (n);
        const auto step = chunkStep (ramp.getSpeed(), position, held, n);
        const int fetch = std::max (step.toFetch, 0);

        if (done > 0 && input + fetch > capacity)
            break;

        input += fetch;
        held = step.held;
        position = step.end - step.shift;
        done += n;
    }

    return done;
}

int ScratchMethod::process (float* out, int frames) noexcept
{
    if (source == nullptr || frames <= 0)
        return 0;

    // The input of as many chunks as the pull buffer holds (the whole block, but at high speeds) is
    // pulled at once, one call down the chain instead of one per chunk; the chunks then take from it
    // exactly what they would have fetched one by one.
    for (int done = 0; done < frames;)
    {
        int wanted = 0;
        const int n = planPull (frames - done, wanted);

        if (wanted > 0)
            source->getNextAudioBlock (juce::AudioSourceChannelInfo (&pullBuffer, 0, wanted));

        pulledFrames = wanted;
        pulledUsed = 0;

        for (int chunk = 0; chunk < n;)
        {
            // Copied through, chunks of 8 would all do the same: they are taken together, as far as the
            // history holds.
            const int length = std::min (copiesThrough() ? kMaxChunkInput : kChunkFrames, n - chunk);
            renderChunk (out + (done + chunk) * numChannels, length);
            chunk += length;
        }

        done += n;
    }

    return frames;
}

bool ScratchMethod::copiesThrough() const noexcept
{
    // Every speed-to-gain curve gives 1 at speed 1, so a gain already at 1 stays there.
    return getSpeed() == 1.0f && getTargetSpeed() == 1.0f && readPosition == std::floor (readPosition) &&
           gain.getGain() == 1.0f && (!gainOverrideActive || gainOverride == 1.0f);
}

void ScratchMethod::renderChunk (float* out, int frames) noexcept
{
    stepRamp (frames);
    const auto step = chunkStep (getSpeed(), readPosition, heldLookAhead, frames);
    const float s = step.speed;
    interpolator.setRatio (s);

    // At exactly normal speed on a whole frame the kernel is the identity: the frames are copied through
    // as they came (nothing is added against denormals either), so a pad that needs no conversion plays
    // its input bit for bit, with the history kept as ever for the chunk that changes speed.
    const bool copyThrough = s == 1.0f && readPosition == std::floor (readPosition);
    const int toFetch = std::min (step.toFetch, pulledFrames - pulledUsed);

    if (toFetch > 0)
    {
        consumedInputFrames += toFetch;
        const float* channels[2] = {pullBuffer.getReadPointer (0, pulledUsed),
                                    pullBuffer.getReadPointer (1, pulledUsed)};
        pulledUsed += toFetch;
        float* destination = historyBuffer + (kHistoryFrames + heldLookAhead) * numChannels;
        brx::interleave32f (destination, channels, numChannels, toFetch);

        if (!copyThrough)
            brx::antiDenormal32f (destination, numChannels, toFetch);
    }

    if (copyThrough)
        brx::copy32f (out, historyBuffer + (int)readPosition * numChannels, frames * numChannels);
    else
        interpolator.process (historyBuffer, readPosition, out, frames);

    // Move frame ⌈end⌉ to the history's read index, keeping every fetched frame not played past: when the
    // speed drops, the look-ahead fetched for the faster speed stays held instead of being skipped.
    const int validFrames = kHistoryFrames + heldLookAhead + std::max (toFetch, 0);
    const int shift = step.shift;
    if (shift > 0)
        brx::move32f (historyBuffer, historyBuffer + shift * numChannels,
                      (validFrames - shift) * numChannels);
    heldLookAhead = validFrames - shift - kHistoryFrames;
    readPosition = step.end - shift;

    gain.apply (out, frames, gainOverrideActive ? (double)gainOverride : (double)s);
}

} // namespace brio
