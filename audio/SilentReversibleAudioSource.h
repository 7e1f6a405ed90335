#pragma once

#include "audio/ReversibleAudioSource.h"
#include "audio/SilentAudioSource.h"

namespace brio
{

/** A reversible source that plays silence, has no position or length and never plays backwards. The
    process-wide instance stands in for a missing source; it has no state, so any thread may use it. */
class SilentReversibleAudioSource : public ReversibleAudioSource
{
public:
    /** The process-wide instance, alive for the whole run. Any thread. */
    static SilentReversibleAudioSource& getInstance();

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

    /** Never reversed. Any thread. */
    bool isReversed() const override { return false; }

    /** Does nothing. Any thread. */
    void setReversed (bool) override {}
};

} // namespace brio
