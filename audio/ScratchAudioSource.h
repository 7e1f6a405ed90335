#pragma once

#include "audio/ScratchMethod.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace brio
{

/** Plays its input at a continuously changing speed from standstill up to twenty times normal, like a
    record moved by hand: band-limited resampling whose pitch follows the speed, a speed ramp of settable
    duration, and a level that follows the speed through a speed-to-gain curve. Stereo output.

    It has a primary input and an alternative one; the owner switches between them without a reset, so the
    change is seamless. */
class ScratchAudioSource : public juce::AudioSource
{
public:
    /** A source without input. Message thread. */
    ScratchAudioSource();

    /** A source over input, deleted with the source when owned. Message thread. */
    ScratchAudioSource (juce::AudioSource* input, bool owned);

    /** Deletes the inputs it owns. Message thread. */
    ~ScratchAudioSource() override;

    /** Replaces the primary input (deleting the old one when owned and different) and resets the
        resampler when the input changed. Audio thread, or under the owner's lock. */
    void setSource (juce::AudioSource* input, bool owned);

    /** Replaces the alternative input under the same ownership rule; the resampler is not touched. Audio
        thread, or under the owner's lock. */
    void setAlternativeSource (juce::AudioSource* input, bool owned);

    /** Plays the alternative input instead of the primary one from the next block on. Audio thread, or
        under the owner's lock. */
    void setUseAlternativeSource (bool shouldUse) noexcept { useAlternative = shouldUse; }

    /** Whether the alternative input plays. Any thread (a plain read). */
    bool isUsingAlternativeSource() const noexcept { return useAlternative; }

    /** Empties the resampler's history. Audio thread, or under the owner's lock. */
    void reset() noexcept { method->reset(); }

    /** The current speed. Audio thread. */
    float getSpeed() const noexcept { return method->getSpeed(); }

    /** Ramps to speed over the default ramp time. Audio thread, or under the owner's lock. */
    void setSpeed (float speed) noexcept { method->setSpeed (speed); }

    /** Ramps to speed over rampTimeMs (0 jumps). Audio thread, or under the owner's lock. */
    void setSpeed (float speed, float rampTimeMs) noexcept { method->setSpeed (speed, rampTimeMs); }

    /** The ramp time of setSpeed without one. Audio thread, or under the owner's lock. */
    void setDefaultRampTime (float ms) noexcept { method->setDefaultRampTime (ms); }

    /** The ramp time of setSpeed without one. Audio thread, or under the owner's lock. */
    float getDefaultRampTime() const noexcept { return method->getDefaultRampTime(); }

    /** Evaluates the gain curve at gain instead of the speed from now on. Audio thread, or under the
        owner's lock. */
    void setGainOverride (float gain) noexcept { method->setGainOverride (gain); }

    /** Evaluates the gain curve at the speed again. Audio thread, or under the owner's lock. */
    void clearGainOverride() noexcept { method->clearGainOverride(); }

    /** Picks speed-to-gain curve 0 to 4. Audio thread, or under the owner's lock. */
    void setGainFunction (int index) noexcept { method->getGain().setFunction (index); }

    /** The input frames fetched from the playing input since last asked, then 0. Audio thread. */
    int takeConsumedInputFrames() noexcept { return method->takeConsumedInputFrames(); }

    /** The resampler. */
    ScratchMethod& getMethod() noexcept { return *method; }

    /** Resets the resampler, sizes the work buffer for blocks of samplesPerBlockExpected and prepares the
        inputs. Message thread, or under the owner's lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the primary input. Message thread, or under the owner's lock. */
    void releaseResources() override;

    /** Renders info.numSamples frames into channels 0 and 1. Audio thread: no locks or allocation. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    std::unique_ptr<ScratchMethod> method;
    float* workBuffer = nullptr;
    int workBufferSize = 0;
    float* outputChannels[2] = {nullptr, nullptr};
    juce::AudioSource* primary = nullptr;
    bool primaryOwned = false;
    juce::AudioSource* alternative = nullptr;
    bool alternativeOwned = false;
    bool useAlternative = false;

    JUCE_DECLARE_NON_COPYABLE (ScratchAudioSource)
};

} // namespace brio
