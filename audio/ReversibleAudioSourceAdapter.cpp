/*
 * Plays a forward-only source in either direction from a position kept here. Each block first
 * moves the source to where the block begins, renders it forwards and, in reverse, flips the
 * samples and steps the position back. Without a source, blocks are silent and the position stands
 * still.
 */
#include "audio/ReversibleAudioSourceAdapter.h"

#include "audio/ReverseChannels.h"

namespace brio
{

ReversibleAudioSourceAdapter::ReversibleAudioSourceAdapter (juce::PositionableAudioSource* sourceToPlay,
                                                            bool shouldOwnSource)
    : ownsSource (shouldOwnSource), source (sourceToPlay)
{
}

ReversibleAudioSourceAdapter::~ReversibleAudioSourceAdapter()
{
    // A source that is not owned must outlive the adapter, which keeps only a raw pointer to it.
    if (ownsSource)
        delete source;
}

void ReversibleAudioSourceAdapter::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    if (source != nullptr)
        source->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void ReversibleAudioSourceAdapter::releaseResources()
{
    if (source != nullptr)
        source->releaseResources();
}

void ReversibleAudioSourceAdapter::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (source == nullptr)
    {
        info.clearActiveBufferRegion();
        return;
    }

    const auto numSamples = info.numSamples;

    if (!reversed)
    {
        // Seeks only on a mismatch, so steady forward play never repositions the source.
        if (source->getNextReadPosition() != position)
            source->setNextReadPosition (position);

        source->getNextAudioBlock (info);
        position += numSamples;
        return;
    }

    // The block covers the frames just before the position; render them forwards, then turn them round.
    const auto blockStart = position - numSamples;

    // At position 1000 with 256 samples, the source renders frames 744 to 999, the flip puts 999
    // first, and the position becomes 744. Rendering moves the source forwards, so consecutive
    // reversed blocks need a seek each.
    if (source->getNextReadPosition() != blockStart)
        source->setNextReadPosition (blockStart);

    source->getNextAudioBlock (info);

    if (info.buffer != nullptr)
        reverseChannels (*info.buffer, info.startSample, numSamples);

    position = blockStart;
}

void ReversibleAudioSourceAdapter::setNextReadPosition (juce::int64 newPosition)
{
    position = newPosition;

    if (source != nullptr)
        source->setNextReadPosition (newPosition);
}

juce::int64 ReversibleAudioSourceAdapter::getNextReadPosition() const
{
    return position;
}

juce::int64 ReversibleAudioSourceAdapter::getTotalLength() const
{
    return source != nullptr ? source->getTotalLength() : 0;
}

bool ReversibleAudioSourceAdapter::isLooping() const
{
    return source != nullptr && source->isLooping();
}

bool ReversibleAudioSourceAdapter::isReversed() const
{
    return reversed;
}

void ReversibleAudioSourceAdapter::setReversed (bool shouldBeReversed)
{
    // The position stays put, so a switch to reverse starts with the frame played last.
    reversed = shouldBeReversed;
}

} // namespace brio
