/*
 * Passes its input through until stutter is on, then loops a short slice copied from it. Changes
 * of length, input or cue raise flags, and the next rendered block acts on them, rewinding the
 * loop and capturing the slice before it plays anything. The flags are plain members without
 * synchronisation of their own.
 */
#include "audio/StutteringAudioSource.h"

#include "audio/SilentAudioSource.h"

#include <cmath>

namespace brio
{

StutteringAudioSource::StutteringAudioSource (ReversibleAudioSource* inputToStutter, bool shouldOwnInput)
    : input (inputToStutter), ownsInput (shouldOwnInput), slice (2, initialSliceLength)
{
    slice.clear();
}

StutteringAudioSource::~StutteringAudioSource()
{
    if (ownsInput)
        delete input;
}

void StutteringAudioSource::setInput (ReversibleAudioSource* newInput, bool ownsNewInput)
{
    if (newInput != nullptr && prepared)
        newInput->prepareToPlay (blockSize, sampleRate);

    // Setting the same input again, perhaps to change only its ownership, must not delete the
    // object that stays in use.
    if (ownsInput && input != newInput)
        delete input;

    input = newInput;
    ownsInput = ownsNewInput;
    cuePosition = 0;
    capturePending = true;
    positionMoved = true;
}

void StutteringAudioSource::resizeSlice (int frames, bool keepContent)
{
    sliceLength = juce::jmax (0, frames);
    slice.setSize (2, sliceLength, keepContent, true, false);

    if (!keepContent)
        slice.clear();

    capturePending = true;
    positionMoved = true;
}

void StutteringAudioSource::resetSliceLength()
{
    // 70 ms, rounded half to even as the default rounding mode does.
    resizeSlice ((int)std::nearbyint (sampleRate * 0.07), false);
}

void StutteringAudioSource::setSliceLength (int frames)
{
    resizeSlice (frames, false);
}

void StutteringAudioSource::setSliceLengthMs (double milliseconds)
{
    resizeSlice ((int)std::nearbyint (milliseconds * sampleRate / 1000.0), false);
}

double StutteringAudioSource::getSliceLengthMs() const noexcept
{
    return sampleRate > 0.0 ? sliceLength * 1000.0 / sampleRate : 0.0;
}

void StutteringAudioSource::startStuttering() noexcept
{
    stuttering = true;
    capturePending = true;
    // With the cue unmoved since the last capture, playIndex carries on where the previous stutter
    // left it; otherwise the loop starts at the slice's beginning.
    positionMoved = cuePosition != capturePosition;
}

void StutteringAudioSource::prepareToPlay (int samplesPerBlockExpected, double newSampleRate)
{
    if (input != nullptr)
        input->prepareToPlay (samplesPerBlockExpected, newSampleRate);

    blockSize = samplesPerBlockExpected;

    // Runs before sampleRate is overwritten, since the ratio needs the old rate: 3087 frames at
    // 44,100 Hz become 3360 at 48,000 Hz.
    if (newSampleRate > 0.0 && sampleRate > 0.0)
        resizeSlice ((int)(sliceLength * newSampleRate / sampleRate), true);

    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;

    capturePending = true;
    positionMoved = true;
    prepared = true;
}

void StutteringAudioSource::releaseResources()
{
    if (input != nullptr)
        input->releaseResources();

    prepared = false;
}

void StutteringAudioSource::captureSlice()
{
    capturePosition = cuePosition;
    // Rendering the slice moves the input, so its place is noted first and put back below.
    const auto resumePosition = input->getNextReadPosition();

    if (sliceLength > 0)
    {
        input->setNextReadPosition (capturePosition);
        input->renderUnplayedBlock (juce::AudioSourceChannelInfo (slice));

        if (sliceLength >= 20)
        {
            // Each fade takes a twentieth of the slice, at most 256 frames: 3087 frames give 154.
            // Below 20 frames the division would give 0, hence the test above.
            const auto fade = juce::jmin (sliceLength / 20, 256);
            slice.applyGainRamp (0, fade, 0.0f, 1.0f);
            slice.applyGainRamp (sliceLength - fade, fade, 1.0f, 0.0f);
        }
    }

    // While stuttering, the input is parked at the slice's start, so that playback resumes from
    // there when stutter stops.
    input->setNextReadPosition (stuttering ? capturePosition : resumePosition);
    capturePending = false;
}

void StutteringAudioSource::playSlice (const juce::AudioSourceChannelInfo& info) noexcept
{
    // A slice of length 0 has nothing to repeat, and the cyclic copy below would never end.
    if (sliceLength <= 0)
    {
        info.clearActiveBufferRegion();
        return;
    }

    const auto channels = juce::jmin (info.buffer->getNumChannels(), slice.getNumChannels());
    int written = 0;

    while (written < info.numSamples)
    {
        // With a 3087-frame slice, playIndex 3000 and a 512-frame block, the first pass copies 87
        // frames and the second 425 from the slice's start, leaving playIndex at 425.
        const auto from = playIndex % sliceLength;
        const auto count = juce::jmin (sliceLength - from, info.numSamples - written);

        for (int channel = 0; channel < channels; ++channel)
            info.buffer->copyFrom (channel, info.startSample + written, slice, channel, from, count);

        written += count;
        // Kept inside the slice, so hours of stutter cannot overflow the index.
        playIndex = (from + count) % sliceLength;
    }

    for (int channel = channels; channel < info.buffer->getNumChannels(); ++channel)
        info.buffer->clear (channel, info.startSample, info.numSamples);
}

void StutteringAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (input == nullptr || info.buffer == nullptr)
    {
        playSilence (info);
        return;
    }

    // Kept apart from capturePending because setNextReadPosition raises only that one: a cue moved
    // during stutter changes the slice's content but not the place in the loop.
    if (positionMoved)
    {
        playIndex = 0;
        positionMoved = false;
    }

    if (capturePending)
        captureSlice();

    if (!stuttering)
        input->getNextAudioBlock (info);
    else
        playSlice (info);
}

void StutteringAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    if (input == nullptr)
        return;

    input->setNextReadPosition (newPosition);
    cuePosition = newPosition;
    capturePending = true;
}

juce::int64 StutteringAudioSource::getNextReadPosition() const
{
    if (input == nullptr)
        return 0;

    // The input stands still during stutter, so the cue is reported in its place.
    return stuttering ? cuePosition : input->getNextReadPosition();
}

bool StutteringAudioSource::isLooping() const
{
    return stuttering || (input != nullptr && input->isLooping());
}

} // namespace brio
