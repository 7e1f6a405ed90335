/*
 * Lets a positionable source be exchanged during playback by keeping two links to it: an atomic
 * pointer that serves position queries at once, and a member connector that carries the audio
 * calls. Both start on the shared silent source, so the pointer is never null and no call needs a
 * null check.
 */
#include "audio/PositionableAudioSourceConnector.h"

#include "audio/SilentPositionableAudioSource.h"

namespace brio
{

PositionableAudioSourceConnector::PositionableAudioSourceConnector()
    : connectedSource (&SilentPositionableAudioSource::getInstance())
{
    connector.setSource (connected(), false);
}

PositionableAudioSourceConnector::~PositionableAudioSourceConnector()
{
    // The release must come first, since the pointer no longer leads to the old source after the
    // store.
    connected()->releaseResources();
    connectedSource.store (&SilentPositionableAudioSource::getInstance(), std::memory_order_release);
    connector.setSource (connected(), false);
}

void PositionableAudioSourceConnector::setSource (juce::PositionableAudioSource* newSource, bool prepare)
{
    if (newSource == nullptr)
        newSource = &SilentPositionableAudioSource::getInstance();

    // Without this return, setting the same source again would rewind it to 0 in mid-play.
    if (newSource == connected())
        return;

    connectedSource.store (newSource, std::memory_order_release);
    // Rewinding before the connector receives the source makes its first block start at frame 0.
    newSource->setNextReadPosition (0);
    connector.setSource (newSource, prepare);
}

void PositionableAudioSourceConnector::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    connector.prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void PositionableAudioSourceConnector::releaseResources()
{
    connector.releaseResources();
}

void PositionableAudioSourceConnector::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    connector.getNextAudioBlock (info);
}

void PositionableAudioSourceConnector::setNextReadPosition (juce::int64 newPosition)
{
    connected()->setNextReadPosition (newPosition);
}

juce::int64 PositionableAudioSourceConnector::getNextReadPosition() const
{
    return connected()->getNextReadPosition();
}

juce::int64 PositionableAudioSourceConnector::getTotalLength() const
{
    return connected()->getTotalLength();
}

bool PositionableAudioSourceConnector::isLooping() const
{
    return connected()->isLooping();
}

} // namespace brio
