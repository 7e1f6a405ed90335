#pragma once

#include "audio/PositionableAudioSourceConnector.h"
#include "audio/ForwardingReversibleAudioSource.h"

namespace brio
{

/** The connector for reversible sources, in front of a pad's media: a source swapped in takes over the
    direction of the one it replaces, so an exchange never changes the direction of play. Audio calls go
    through the member chain of connectors; position and direction calls go straight to the connected
    source. Never releases or deletes its sources. */
class ReversibleAudioSourceConnector : public ForwardingReversibleAudioSource
{
public:
    /** Connects the silent reversible source. Any thread. */
    ReversibleAudioSourceConnector();

    /** Releases the connected source and leaves only silent sources connected. Not while the audio
        thread plays the connector. */
    ~ReversibleAudioSourceConnector() override;

    /** Connects the source (null: the silent source) from position 0 in the direction the previous one
        played, prepared first when prepare is true and the rate is known; setting the connected source
        again does nothing. The replaced source is neither released nor deleted. The thread that exchanges
        media, never the audio thread. */
    void setSource (ReversibleAudioSource* newSource, bool prepare);

    /** As the member chain. Message thread, or under the session lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** As the member chain. Message thread, or under the session lock. */
    void releaseResources() override;

    /** As the member chain. Audio thread: no locks or allocation. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** To the connected source. Audio thread, or under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** From the connected source. Audio thread, or under the session lock. */
    juce::int64 getNextReadPosition() const override;

    /** From the connected source. Audio thread, or under the session lock. */
    bool isLooping() const override;

protected:
    /** The connected source: length and direction are its. */
    ReversibleAudioSource* getForwardedSource() const noexcept override { return connected(); }

private:
    ReversibleAudioSource* connected() const noexcept
    {
        return connectedSource.load (std::memory_order_acquire);
    }

    bool reversed = false;
    std::atomic<ReversibleAudioSource*> connectedSource;
    PositionableAudioSourceConnector connector;

    JUCE_DECLARE_NON_COPYABLE (ReversibleAudioSourceConnector)
};

} // namespace brio
