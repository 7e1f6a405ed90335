/*
 * Renders a source through an optional resampler and shapes the result with fades and gain.
 * Control calls only set flags; the next block compares the wanted state (playing) with the
 * reached one (stopped), makes the transition and reports it. Blocks are pulled through
 * masterSource, which is either the resampler or the source itself, while seeks and position
 * queries go to the source and are converted between its rate and the output rate. That conversion
 * and the resampling ratio depend on prepareToPlay having stored or applied the output rate.
 */
#include "audio/ReversibleAudioTransportSource.h"

namespace brio
{

ReversibleAudioTransportSource::ReversibleAudioTransportSource (juce::PositionableAudioSource* sourceToPlay,
                                                                double rateOfSource)
{
    setSource (sourceToPlay, rateOfSource);
}

ReversibleAudioTransportSource::~ReversibleAudioTransportSource()
{
    // masterSource may be the resampler, so it is released before the resampler is deleted.
    if (masterSource != nullptr)
        masterSource->releaseResources();

    resampler.reset();
}

void ReversibleAudioTransportSource::setSource (juce::PositionableAudioSource* sourceToPlay,
                                                double rateOfSource)
{
    source = sourceToPlay;
    // Null when the source cannot play backwards; isReversed then answers from the transport's own
    // flag.
    reversibleSource = dynamic_cast<ReversibleAudioSource*> (sourceToPlay);
    sourceSampleRate = rateOfSource;

    if (source != nullptr)
        source->setNextReadPosition (0);

    // masterSource may point at the resampler deleted here until a branch below sets it again, so
    // no block may render during this call.
    resampler.reset();

    if (source != nullptr && rateOfSource != 0.0)
    {
        resampler = std::make_unique<LockFreeResamplingAudioSource> (source, 2);
        masterSource = resampler.get();
    }
    else
    {
        masterSource = source;
    }
}

void ReversibleAudioTransportSource::start (bool fadeIn)
{
    playing = true;
    fadeInOnStart = fadeIn;
}

void ReversibleAudioTransportSource::stop (bool fadeOut)
{
    playing = false;
    fadeOutOnStop = fadeOut;
}

void ReversibleAudioTransportSource::setPositionMs (double milliseconds)
{
    // Rounds to the nearest output frame: at 48000 Hz, 250 ms becomes frame 12000.
    if (outputSampleRate > 0.0)
        setNextReadPosition ((juce::int64) (outputSampleRate * milliseconds / 1000.0 + 0.5));
}

double ReversibleAudioTransportSource::getPositionMs() const
{
    if (outputSampleRate > 0.0)
        return (double)getNextReadPosition() * 1000.0 / outputSampleRate;

    return 0.0;
}

void ReversibleAudioTransportSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    if (resampler != nullptr && sourceSampleRate != 0.0)
    {
        // The ratio is source frames consumed per output frame: a 96000 Hz source at 48000 Hz
        // output gives 2.
        resampler->setResamplingRatio (sourceSampleRate / sampleRate);
        resampler->prepareToPlay (samplesPerBlockExpected, sampleRate);
    }
    else if (source != nullptr)
    {
        source->prepareToPlay (samplesPerBlockExpected, sampleRate);
    }

    outputSampleRate = sampleRate;
}

void ReversibleAudioTransportSource::releaseResources()
{
    if (masterSource != nullptr)
        masterSource->releaseResources();
}

void ReversibleAudioTransportSource::markStopped (bool nowStopped)
{
    // Listeners hear of transitions only, so this may be called on every block.
    if (stopped != nowStopped)
    {
        stopped = nowStopped;
        sendChangeMessage();
    }
}

void ReversibleAudioTransportSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto numSamples = info.numSamples;
    const auto fadeFrames = juce::jmin (numSamples, maxFadeFrames);
    auto* buffer = info.buffer;

    // Without a source the transport counts as stopped but playing is kept, so a source set later
    // starts by itself.
    if (masterSource == nullptr || buffer == nullptr)
    {
        if (buffer != nullptr)
            info.clearActiveBufferRegion();

        markStopped (true);
        lastGain = gain;
        return;
    }

    if (!stopped)
    {
        if (playing)
        {
            masterSource->getNextAudioBlock (info);
        }
        else
        {
            // Clearing first leaves everything after the fade silent: in a block of 512 frames, 0
            // to 255 fade out and the rest stay zero.
            info.clearActiveBufferRegion();

            if (fadeOutOnStop && fadeFrames > 0)
            {
                // The fade renders ahead of the position and then puts it back, so a later start
                // continues from where the stop was asked.
                const auto position = source->getNextReadPosition();
                masterSource->getNextAudioBlock (
                    juce::AudioSourceChannelInfo (buffer, info.startSample, fadeFrames));
                source->setNextReadPosition (position);

                if (!buffer->hasBeenCleared())
                    buffer->applyGainRamp (info.startSample, fadeFrames, 1.0f, 0.0f);
            }

            markStopped (true);
        }
    }
    else if (playing)
    {
        // The whole block is rendered; the ramp touches only its first frames, and the rest stay
        // at full level.
        masterSource->getNextAudioBlock (info);

        if (fadeInOnStart && fadeFrames > 0 && !buffer->hasBeenCleared())
            buffer->applyGainRamp (info.startSample, fadeFrames, 0.0f, 1.0f);

        markStopped (false);
    }
    else
    {
        info.clearActiveBufferRegion();
    }

    // Runs after the fades, so the two multiply. A change from 1.0 to 0.5 ramps across this block,
    // and the next one takes the flat 0.5; a steady gain of 1.0 costs nothing.
    if (gain != lastGain || gain != 1.0f)
    {
        if (gain != lastGain)
            buffer->applyGainRamp (info.startSample, numSamples, lastGain, gain);
        else
            buffer->applyGain (info.startSample, numSamples, gain);
    }

    lastGain = gain;
}

double ReversibleAudioTransportSource::conversionFactor() const noexcept
{
    // Output frames per source frame; 1 while either rate is unknown, which leaves positions
    // unconverted.
    if (outputSampleRate > 0.0 && sourceSampleRate > 0.0)
        return outputSampleRate / sourceSampleRate;

    return 1.0;
}

void ReversibleAudioTransportSource::setNextReadPosition (juce::int64 newPosition)
{
    // The inverse of conversionFactor: output frame 48000 at 48000 Hz is frame 44100 of a 44100 Hz
    // source.
    if (outputSampleRate > 0.0 && sourceSampleRate > 0.0)
        newPosition = (juce::int64) (sourceSampleRate * (double)newPosition / outputSampleRate + 0.5);

    if (source != nullptr)
        source->setNextReadPosition (newPosition);
}

juce::int64 ReversibleAudioTransportSource::getNextReadPosition() const
{
    if (source == nullptr)
        return 0;

    return (juce::int64) ((double)source->getNextReadPosition() * conversionFactor() + 0.5);
}

juce::int64 ReversibleAudioTransportSource::getTotalLength() const
{
    if (source == nullptr)
        return 0;

    return (juce::int64) ((double)source->getTotalLength() * conversionFactor() + 0.5);
}

bool ReversibleAudioTransportSource::isLooping() const
{
    return source != nullptr && source->isLooping();
}

bool ReversibleAudioTransportSource::isReversed() const
{
    return reversibleSource != nullptr ? reversibleSource->isReversed() : reversed;
}

void ReversibleAudioTransportSource::setReversed (bool shouldBeReversed)
{
    if (reversibleSource != nullptr)
        reversibleSource->setReversed (shouldBeReversed);

    reversed = shouldBeReversed;
}

} // namespace brio
