#pragma once

#include "audio/ReversibleAudioSource.h"

namespace brio
{

/** Gives any positionable source reverse play. Backwards it renders the block that ends at its position
    forwards and turns it round in place, so the source only ever has to read forwards. The adapter keeps
    its own position because the source's position moves forward while it renders. */
class ReversibleAudioSourceAdapter : public ReversibleAudioSource
{
public:
    /** Plays the source, deleting it on destruction when ownsSource is true. Any thread. */
    ReversibleAudioSourceAdapter (juce::PositionableAudioSource* source, bool ownsSource);

    /** Deletes the source when it owns it. Not while the audio thread plays the adapter. */
    ~ReversibleAudioSourceAdapter() override;

    /** Prepares the source. Message thread, or under the session lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the source. Message thread, or under the session lock. */
    void releaseResources() override;

    /** Renders the next block forwards or backwards. Audio thread: no locks, allocation or I/O. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Moves the adapter and its source to the position. Audio thread, or under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The adapter's own position. Any thread that may also set it. */
    juce::int64 getNextReadPosition() const override;

    /** The source's length. Any thread the source allows. */
    juce::int64 getTotalLength() const override;

    /** The source's looping state. Any thread the source allows. */
    bool isLooping() const override;

    /** Looping belongs to the sources around the adapter: does nothing. */
    void setLooping (bool) override {}

    /** True while the adapter plays backwards. Audio thread, or under the session lock. */
    bool isReversed() const override;

    /** Switches direction from the next block on. Audio thread, or under the session lock. */
    void setReversed (bool shouldBeReversed) override;

private:
    bool reversed = false;
    bool ownsSource;
    juce::int64 position = 0;
    juce::PositionableAudioSource* source;

    JUCE_DECLARE_NON_COPYABLE (ReversibleAudioSourceAdapter)
};

} // namespace brio
