#pragma once

#include "audio/AudioSourceConnector.h"

namespace brio
{

/** The connector for positionable sources: audio calls go through its member connector, with the same
    exchange at the start of a block, while position calls go straight to the connected source, so right
    after an exchange they already address the new one. Never releases or deletes its sources. */
class PositionableAudioSourceConnector : public juce::PositionableAudioSource
{
public:
    /** Connects the silent positionable source. Any thread. */
    PositionableAudioSourceConnector();

    /** Releases the connected source and leaves only silent sources connected. Not while the audio
        thread plays the connector. */
    ~PositionableAudioSourceConnector() override;

    /** Connects the source (null: the silent source) from position 0, prepared first when prepare is
        true and the rate is known; setting the connected source again does nothing. The replaced source
        is neither released nor deleted. The thread that exchanges media, never the audio thread. */
    void setSource (juce::PositionableAudioSource* newSource, bool prepare);

    /** As the member connector. Message thread, or under the session lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** As the member connector. Message thread, or under the session lock. */
    void releaseResources() override;

    /** As the member connector. Audio thread: no locks or allocation. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** To the connected source. Audio thread, or under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** From the connected source. Audio thread, or under the session lock. */
    juce::int64 getNextReadPosition() const override;

    /** From the connected source. Audio thread, or under the session lock. */
    juce::int64 getTotalLength() const override;

    /** From the connected source. Audio thread, or under the session lock. */
    bool isLooping() const override;

    /** The connected source is not changed from here: does nothing. */
    void setLooping (bool) override {}

private:
    juce::PositionableAudioSource* connected() const noexcept
    {
        return connectedSource.load (std::memory_order_acquire);
    }

    std::atomic<juce::PositionableAudioSource*> connectedSource;
    AudioSourceConnector connector;

    JUCE_DECLARE_NON_COPYABLE (PositionableAudioSourceConnector)
};

} // namespace brio
