#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** Writes silence into the block: nothing when the buffer is null or already marked clear, otherwise
    zeroes the block's region of every channel and marks the buffer clear when the block covers it whole.
    Any thread; no allocation. */
void playSilence (const juce::AudioSourceChannelInfo& info) noexcept;

/** An audio source that only plays silence. The process-wide instance stands in for a missing source;
    it has no state, so any thread may use it. */
class SilentAudioSource : public juce::AudioSource
{
public:
    /** The process-wide instance, alive for the whole run. Any thread. */
    static SilentAudioSource& getInstance();

    /** Nothing to prepare. Any thread. */
    void prepareToPlay (int, double) override {}

    /** Nothing to release. Any thread. */
    void releaseResources() override {}

    /** Silence. Any thread, the audio thread included. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { playSilence (info); }
};

} // namespace brio
