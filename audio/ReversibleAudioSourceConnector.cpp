/*
 * Keeps an atomic pointer and a member connector aimed at the same source, with the silent one
 * standing in for null, so that blocks pulled through the connector and position calls made
 * through the pointer need no null checks.
 */
#include "audio/ReversibleAudioSourceConnector.h"

#include "audio/SilentReversibleAudioSource.h"

namespace brio
{

ReversibleAudioSourceConnector::ReversibleAudioSourceConnector()
    : connectedSource (&SilentReversibleAudioSource::getInstance())
{
    connector.setSource (connected(), false);
}

ReversibleAudioSourceConnector::~ReversibleAudioSourceConnector()
{
    connected()->releaseResources();
    connectedSource.store (&SilentReversibleAudioSource::getInstance(), std::memory_order_release);
    connector.setSource (connected(), false);
}

void ReversibleAudioSourceConnector::setSource (ReversibleAudioSource* newSource, bool prepare)
{
    // Replacing null first means that disconnecting twice also ends at the early return below.
    if (newSource == nullptr)
        newSource = &SilentReversibleAudioSource::getInstance();

    reversed = connected()->isReversed();

    if (newSource == connected())
        return;

    connectedSource.store (newSource, std::memory_order_release);
    // The direction is handed over before the connector takes the source, so the chain cannot pull
    // a first block from it the wrong way round.
    newSource->setReversed (reversed);
    connector.setSource (newSource, prepare);
}

void ReversibleAudioSourceConnector::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    connector.prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void ReversibleAudioSourceConnector::releaseResources()
{
    connector.releaseResources();
}

void ReversibleAudioSourceConnector::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    connector.getNextAudioBlock (info);
}

void ReversibleAudioSourceConnector::setNextReadPosition (juce::int64 newPosition)
{
    connected()->setNextReadPosition (newPosition);
}

juce::int64 ReversibleAudioSourceConnector::getNextReadPosition() const
{
    return connected()->getNextReadPosition();
}

bool ReversibleAudioSourceConnector::isLooping() const
{
    return connected()->isLooping();
}

} // namespace brio
