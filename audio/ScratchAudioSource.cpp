/*
 * Feeds one of two inputs through the speed-changing resampler and splits its interleaved output
 * into the first two channels of the caller's buffer. The setters record the inputs and who
 * deletes them; each block then hands the selected one to the resampler before rendering.
 * prepareToPlay has to run first, since without a work buffer the blocks come out silent.
 */
#include "audio/ScratchAudioSource.h"

#include "dsp/VectorKernels.h"

#include <algorithm>

namespace brio
{

ScratchAudioSource::ScratchAudioSource() : ScratchAudioSource (nullptr, false) {}

ScratchAudioSource::ScratchAudioSource (juce::AudioSource* input, bool owned)
    : method (std::make_unique<ScratchMethod> (2)), primary (input), primaryOwned (owned)
{
    method->setSource (primary, true);
}

ScratchAudioSource::~ScratchAudioSource()
{
    method->setSource (nullptr, false);
    method.reset();
    if (primaryOwned)
        delete primary;
    // The same input may sit in both slots and must not be deleted twice.
    if (alternativeOwned && alternative != primary)
        delete alternative;
    brx::free (workBuffer);
}

void ScratchAudioSource::setSource (juce::AudioSource* input, bool owned)
{
    // Passing the current input again must not delete it; only the ownership flag may change.
    if (input != primary && primaryOwned)
        delete primary;
    primary = input;
    primaryOwned = owned;
    method->setSource (input, true);
}

void ScratchAudioSource::setAlternativeSource (juce::AudioSource* input, bool owned)
{
    if (input != alternative && alternativeOwned)
        delete alternative;
    alternative = input;
    alternativeOwned = owned;
}

void ScratchAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    method->setSampleRate ((uint64_t)sampleRate);
    method->reset();
    // Counted in floats: a block of 512 gives 2048, which holds 1024 stereo frames. A smaller
    // block later keeps the larger buffer, and a failed allocation leaves size 0, which plays as
    // silence.
    const int wanted = 4 * samplesPerBlockExpected;
    if (workBufferSize < wanted)
    {
        brx::free (workBuffer);
        workBuffer = brx::allocate32f (wanted);
        workBufferSize = workBuffer != nullptr ? wanted : 0;
        brx::zero32f (workBuffer, workBufferSize);
    }
    if (alternative != nullptr)
        alternative->prepareToPlay (workBufferSize, sampleRate);
    if (primary != nullptr)
        primary->prepareToPlay (workBufferSize, sampleRate);
}

void ScratchAudioSource::releaseResources()
{
    if (primary != nullptr)
        primary->releaseResources();
}

void ScratchAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Switching inputs this way keeps the history, so the change is seamless.
    method->setSource (useAlternative ? alternative : primary, false);
    if (info.numSamples <= 0)
        return;

    const int capacityFrames = workBufferSize / 2;
    if (!method->hasSource() || capacityFrames <= 0 || info.buffer->getNumChannels() < 2)
    {
        jassert (info.buffer->getNumChannels() >= 2);
        info.clearActiveBufferRegion();
        return;
    }

    // A block longer than prepared for is rendered in pieces instead of overrunning the work buffer.
    for (int done = 0; done < info.numSamples;)
    {
        // With room for 1024 frames, a block of 2500 is rendered as 1024, 1024 and 452.
        const int frames = std::min (capacityFrames, info.numSamples - done);
        if (method->process (workBuffer, frames) <= 0)
        {
            info.buffer->clear (info.startSample + done, info.numSamples - done);
            return;
        }
        outputChannels[0] = info.buffer->getWritePointer (0, info.startSample + done);
        outputChannels[1] = info.buffer->getWritePointer (1, info.startSample + done);
        brx::deinterleave32f (outputChannels, workBuffer, 2, frames);
        done += frames;
    }
}

} // namespace brio
