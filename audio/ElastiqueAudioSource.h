#pragma once

#include "audio/ElastiqueEngine.h"
#include "audio/StretchAttackKeeper.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace brio
{

/** An audio source that changes the tempo of its input without changing its pitch, and may transpose it:
    it pulls what the time-stretch engine needs from the input and delivers the engine's output, with the
    input's sharp attacks kept where they fall while the pitch is the input's own. With a standby it keeps
    the input of each run from the run's start and starts a second engine from it while the first plays,
    so that a restart there plays on at once rather than starting the engine within its block.

    The owner opens every audio block with beginBlock and closes it with endBlock; a block that is not
    open, or whose beginBlock missed the engine lock, is silent and consumes no input. */
class ElastiqueAudioSource : public juce::AudioSource
{
public:
    /** A source without input. Message thread. */
    ElastiqueAudioSource();

    /** A source over input, deleted with the source when owned. Message thread. */
    ElastiqueAudioSource (juce::AudioSource* input, bool owned);

    /** Deletes the engine, and the input when owned. Message thread. */
    ~ElastiqueAudioSource() override;

    /** Replaces the input (deleting the old one when owned and different); a new input resets the engine.
        Audio thread, or under the owner's lock. */
    void setSource (juce::AudioSource* input, bool owned);

    /** Asks for a speed; it reaches the engine at the next block. Audio thread, or under the owner's lock. */
    void setSpeedRatio (float speed) noexcept { requestedSpeed = speed; }

    /** Asks for a pitch ratio; it reaches the engine at the next block. Audio thread, or under the owner's
        lock. */
    void setPitchRatio (float pitch) noexcept { requestedPitch = pitch; }

    /** The input frames taken that a change of speed still reaches. Any thread. */
    int getUnanalysedInputFrames() const noexcept { return engine.getUnanalysedInputFrames(); }

    /** The speed last handed to the engine. Any thread. */
    float getAppliedSpeedRatio() const noexcept { return engine.getAppliedSpeedRatio(); }

    /** The pitch last handed to the engine. Any thread. */
    float getAppliedPitchRatio() const noexcept { return engine.getAppliedPitchRatio(); }

    /** Picks the engine's lower-cost variant (the default) or its finer one from the next preparation on.
        Message thread. */
    void setEfficientMode (bool efficient) noexcept { engine.setEfficientMode (efficient); }

    /** The engine's start lead (see ElastiqueEngine::setStartLead) from the next preparation on. Message
        thread. */
    void setStartLead (int frames) noexcept { engine.setStartLead (frames); }

    /** Flushes the engine and restarts its input count; the input taken from here on is kept for the
        standby (see enableStandby). Audio thread, or under the owner's lock. */
    void resetEngine() noexcept;

    /** Keeps a second engine from now on, started ahead, while the first plays, from the input the first
        took since its last reset, so that a restart at the place that run began (restartFromStandby)
        pays no start. Not the audio thread: allocates, and briefly takes the engine lock. */
    void enableStandby();

    /** Plays on from the second engine, started ahead from the input the current run took since its
        reset, when it holds a block of outputFrames and was fed at most inputLimit frames: the engine's
        run then stands where the second one's does, the input read on past what it took
        (takeConsumedInputFrames gives those frames after the block), and the old run is started ahead in
        its turn, a few blocks later (sources restarted together take different blocks for it). False,
        with nothing changed, otherwise. Audio thread, inside an open block, before the block renders. */
    bool restartFromStandby (int outputFrames, juce::int64 inputLimit) noexcept;

    /** The output frames a restart asks the standby to hold a block of (its owner's block, which may be
        smaller than what the owner's chain prepared this source for); without it, each block's own.
        Message thread, or under the owner's lock. */
    void setRestartFrames (int frames) noexcept { restartFrames = std::max (frames, 0); }

    /** Input frames fed to an engine at one speed (input frames an output frame). */
    struct FedSpan
    {
        int frames = 0;
        float speed = 1.0f;
    };
    static constexpr int kMaxFedSpans = 16;

    /** The spans of speed in which the run restartFromStandby last played on from was fed, oldest first
        (a run fed at more speeds has its last spans merged). Audio thread. */
    const std::array<FedSpan, kMaxFedSpans>& getRestartSpans (int& count) const noexcept
    {
        count = restartSpanCount;
        return restartSpans;
    }

    /** Opens an audio block; see ElastiqueEngine::beginBlock. Audio thread. */
    void beginBlock() noexcept { engine.beginBlock(); }

    /** Closes an audio block; see ElastiqueEngine::endBlock. Audio thread. */
    void endBlock() noexcept { engine.endBlock(); }

    /** The input frames consumed since last asked, then 0. Audio thread. */
    int takeConsumedInputFrames() noexcept { return engine.takeConsumedInputFrames(); }

    /** One step of starting the engine ahead of play (at most maxFrames frames of its work), reading the
        input it takes; true once a block of outputFrames would pay no start. Audio thread, inside an open
        block. */
    bool primeStep (int outputFrames, int maxFrames) noexcept;

    /** The input's attacks put back where they fall in the engine's output since the engine's run began
        (see StretchAttackKeeper). Audio thread. */
    int getKeptAttackCount() const noexcept { return attacks.getKeptAttackCount(); }

    /** The engine's counted work (resets, start and priming frames). Audio thread. */
    RubberBandEngine::Work getWork() const noexcept { return engine.getWork(); }

    /** The second engine's counted work (see enableStandby). Audio thread. */
    RubberBandEngine::Work getStandbyWork() const noexcept { return engine.getStandbyWork(); }

    /** Prepares the engine, sizes the input buffer to the engine's largest request and prepares the
        input for blocks of that size. Message thread, or under the owner's lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the input. Message thread, or under the owner's lock. */
    void releaseResources() override;

    /** Renders info.numSamples stretched frames. Audio thread: no locks, allocation or waiting. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** The most input of a run kept for the standby, in frames. */
    static constexpr int kKeptInputFrames = 1 << 14;

private:
    void keepInput (int frames) noexcept;
    void forgetKeptInput() noexcept;
    void noteStandbyFed (int frames, float speed) noexcept;
    void standbyStep (int outputFrames) noexcept;

    float requestedPitch = 1.0f;
    float requestedSpeed = 1.0f;
    bool inputOwned = false;
    bool prepared = false;
    juce::AudioSource* input = nullptr;
    ElastiqueEngine engine{2};
    juce::AudioBuffer<float> inputBuffer;
    StretchAttackKeeper attacks;
    // The standby: the input the current run took since its reset, the part of it fed to the second engine,
    // and that engine's attacks.
    juce::AudioBuffer<float> keptInput;
    int keptInputFrames = 0;
    bool keepingInput = true; // the current run's input goes on from the kept input's end
    int standbyFedFrames = 0;
    bool standbyEnabled = false; // written under the engine lock, which guards the kept input and standby too
    int standbyDelay = 0;        // the blocks a new start of the standby waits, different among sources
    int standbyWaitLeft = 0;
    std::array<FedSpan, kMaxFedSpans> standbySpans{}; // the standby's input, by speed
    int standbySpanCount = 0;
    std::array<FedSpan, kMaxFedSpans> restartSpans{};
    int restartSpanCount = 0;
    std::atomic<bool> keptInputStale{false};
    double preparedRate = 0.0;
    int restartFrames = 0;
    StretchAttackKeeper standbyAttacks;

    JUCE_DECLARE_NON_COPYABLE (ElastiqueAudioSource)
};

} // namespace brio
