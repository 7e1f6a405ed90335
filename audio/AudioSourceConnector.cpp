/*
 * Passes playback to an exchangeable source through two atomic pointers. setSource writes
 * connectedSource, and getNextAudioBlock copies it to currentSource before playing. Preparing and
 * releasing act on connectedSource, even if no block has picked it up yet.
 */
#include "audio/AudioSourceConnector.h"

#include "audio/SilentAudioSource.h"

namespace brio
{

AudioSourceConnector::AudioSourceConnector() : currentSource (&SilentAudioSource::getInstance()) {}

AudioSourceConnector::~AudioSourceConnector()
{
    if (auto* connected = connectedSource.load (std::memory_order_acquire))
        connected->releaseResources();

    currentSource.store (&SilentAudioSource::getInstance(), std::memory_order_release);
    connectedSource.store (nullptr, std::memory_order_release);
}

void AudioSourceConnector::setSource (juce::AudioSource* newSource, bool prepare)
{
    if (newSource == nullptr)
        newSource = &SilentAudioSource::getInstance();

    const auto* connected = connectedSource.load (std::memory_order_acquire);

    // Checking currentSource alone is not enough: if A plays and B is waiting, setSource (A) must
    // still replace B. Setting the same source again does not prepare it again.
    if (newSource == currentSource.load (std::memory_order_acquire) &&
        (connected == nullptr || connected == newSource))
        return;

    // Prepared before it is published, so the audio thread never plays an unprepared source.
    if (prepare && sampleRate != 0.0)
        newSource->prepareToPlay (samplesPerBlockExpected, sampleRate);

    connectedSource.store (newSource, std::memory_order_release);
}

void AudioSourceConnector::prepareToPlay (int blockSize, double newSampleRate)
{
    samplesPerBlockExpected = blockSize;
    sampleRate = newSampleRate;

    // A rate of 0 means not prepared, so nothing is passed on.
    if (auto* connected = connectedSource.load (std::memory_order_acquire);
        connected != nullptr && sampleRate != 0.0)
        connected->prepareToPlay (blockSize, newSampleRate);
}

void AudioSourceConnector::releaseResources()
{
    if (auto* connected = connectedSource.load (std::memory_order_acquire))
        connected->releaseResources();

    // With the rate back at 0, a later setSource connects without preparing.
    samplesPerBlockExpected = 0;
    sampleRate = 0.0;
}

void AudioSourceConnector::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto* current = currentSource.load (std::memory_order_relaxed);

    // connectedSource is null until the first exchange, and the silent source plays on until then.
    if (auto* connected = connectedSource.load (std::memory_order_acquire);
        connected != nullptr && connected != current)
    {
        current = connected;
        currentSource.store (current, std::memory_order_release);
    }

    current->getNextAudioBlock (info);
}

} // namespace brio
