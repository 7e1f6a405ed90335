#pragma once

#include "audio/SilentAudioSource.h"

namespace brio
{

/** A positionable source that plays silence and has no position or length. The process-wide instance
    stands in for a missing source; it has no state, so any thread may use it. */
class SilentPositionableAudioSource : public juce::PositionableAudioSource
{
public:
    /** The process-wide instance, alive for the whole run. Any thread. */
    static SilentPositionableAudioSource& getInstance();

    /** Nothing to prepare. Any thread. */
    void prepareToPlay (int, double) override {}

    /** Nothing to release. Any thread. */
    void releaseResources() override {}

    /** Silence. Any thread, the audio thread included. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { playSilence (info); }

    /** There is no position: does nothing. Any thread. */
    void setNextReadPosition (juce::int64) override {}

    /** Always 0. Any thread. */
    juce::int64 getNextReadPosition() const override { return 0; }

    /** Always 0. Any thread. */
    juce::int64 getTotalLength() const override { return 0; }

    /** Never loops. Any thread. */
    bool isLooping() const override { return false; }

    /** Does nothing. Any thread. */
    void setLooping (bool) override {}
};

} // namespace brio
