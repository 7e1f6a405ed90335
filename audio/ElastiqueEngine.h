#pragma once

#include "audio/RubberBandEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace brio
{

/** Owns one time-stretch engine instance: keeps the requested speed and pitch within the engine's range,
    applies them between blocks, recreates the instance when the block size or sample rate changes, and
    counts the input frames the engine consumed so that the owner can follow its position.

    The audio thread renders between beginBlock and endBlock. beginBlock never waits: while another thread
    replaces the instance, the block is silent and consumes nothing. */
class ElastiqueEngine
{
public:
    /** 2^(1/12). */
    static constexpr float kSemitoneRatio = 1.0594631f;
    /** The engine's block is this fraction of the host block, and never above 1024 / 4. */
    static constexpr int kBlockDivisor = 4;
    static constexpr int kMaxHostBlock = 1024;
    static constexpr int kScratchFrames = 4096;

    /** Makes a wrapper without an instance; prepare creates it. Any thread. */
    explicit ElastiqueEngine (int numChannels);

    /** Frees the instance and the scratch buffers. Not the audio thread. */
    ~ElastiqueEngine();

    ElastiqueEngine (const ElastiqueEngine&) = delete;
    ElastiqueEngine& operator= (const ElastiqueEngine&) = delete;

    /** Creates the instance for this block size and rate unless the current one already fits. Not the audio
        thread: allocates, and briefly takes the engine lock. */
    void prepare (int samplesPerBlockExpected, double sampleRate);

    /** Asks for a speed (2 plays twice as fast); applied at the next block. Non-positive or non-finite
        speeds are ignored. Audio thread, or under the owner's lock. */
    void setSpeedRatio (float speed) noexcept;

    /** Asks for a pitch ratio (2 is an octave up), held within the range rule; applied at the next block.
        Audio thread, or under the owner's lock. */
    void setPitchRatio (float pitch) noexcept;

    /** Asks for a transposition in semitones. Audio thread, or under the owner's lock. */
    void setPitchSemitones (int semitones) noexcept;

    /** The speed last handed to the engine. Any thread (a plain read). */
    float getAppliedSpeedRatio() const noexcept { return appliedSpeed.load (std::memory_order_relaxed); }

    /** The pitch last handed to the engine, as the engine adjusted it. Any thread (a plain read). */
    float getAppliedPitchRatio() const noexcept { return appliedPitch.load (std::memory_order_relaxed); }

    /** The most input frames one call may ask for; 0 without an instance. The preparing thread. */
    int getMaxInputFrames() const noexcept { return maxInputFrames; }

    /** The input frames taken that a change of speed still reaches (RubberBandEngine::
        getUnanalysedInputFrames); 0 without an instance. Any thread. */
    int getUnanalysedInputFrames() const noexcept
    {
        return unanalysedInputFrames.load (std::memory_order_relaxed);
    }

    /** The engine's block size in frames. Any thread. */
    int getEngineBlockSize() const noexcept { return engineBlockSize; }

    /** Picks the engine's lower-cost variant (the default) or its finer one for the instances made from now
        on; the next prepare recreates the instance when the variant changed. Not the audio thread. */
    void setEfficientMode (bool efficient) noexcept { efficientMode = efficient; }

    /** Whether the lower-cost variant is picked. Any thread. */
    bool isEfficientMode() const noexcept { return efficientMode; }

    /** The output frames a started run holds beyond a request's need (see RubberBandEngine::setStartLead),
        for the instances made from now on. Not the audio thread. */
    void setStartLead (int frames) noexcept { startLead = frames; }

    /** Keeps a second instance from now on (made here when the current one exists, else with it), which a
        caller starts ahead at one place of its input, from input it kept, while the current instance
        plays; a restart there swaps it in (swapInStandby) and pays no start. Not the audio thread:
        allocates, and briefly takes the engine lock. */
    void enableStandby();

    /** Whether a second instance is kept. Inside a block. */
    bool hasStandby() const noexcept { return standby != nullptr; }

    /** Drops what the second instance was started with; the next standby step starts it again at the
        factors asked for then. Audio thread: never waits. */
    void forgetStandby() noexcept { standbyStarted = false; }

    /** One step of starting the second instance ahead (as getPrimingFramesNeeded for the current one), at
        the factors asked for now: the first step after forgetStandby or a swap resets it, which asks its
        caller to feed it from its start (the answer is then -1); later steps follow the factors through
        small moves, as a playing run does, and drop the standby when one moves more than 0.2 % from what
        it started at (the answer is then -2: the next step starts it again). Returns the input frames the
        step takes (pass them to primeStandby); 0 outside a block holding the engine lock or without a
        second instance. Audio thread, inside a block. */
    int getStandbyFramesNeeded (int outputFrames, int maxFrames) noexcept;

    /** Feeds the input frames a standby step asked for. Audio thread, inside a block. */
    void primeStandby (const juce::AudioSourceChannelInfo& input) noexcept;

    /** Whether the second instance is started far enough that a block of outputFrames pays no start.
        Audio thread, inside a block. */
    bool isStandbyPrimed (int outputFrames) const noexcept;

    /** Makes the primed second instance the current one (its input counted as this block's, from its
        start; factors asked for since its last step reach it with the next request) and the old current
        one the second, reset at its next step; false with nothing changed when the second is not primed
        for outputFrames, or when the factors asked for now are far from the ones it started at. Audio
        thread, inside a block and before its process. */
    bool swapInStandby (int outputFrames) noexcept;

    /** Whether an instance exists. The preparing thread, or inside a block. */
    bool hasInstance() const noexcept { return instance != nullptr; }

    /** Applies pending speed and pitch changes, then returns the input frames the engine needs for
        outputFrames output frames; 0 without an instance, while another thread replaces it, or inside a
        block whose beginBlock missed the lock. Audio thread: never waits. */
    int getInputFramesNeeded (int outputFrames) noexcept;

    /** Runs the engine from input (2 channels, input.numSamples frames) into output (output.numSamples
        frames, as asked of getInputFramesNeeded) and answers true; clears the output region and answers
        false when the block does not hold the engine lock, without an instance, or when the engine
        refuses. Audio thread. */
    bool process (const juce::AudioSourceChannelInfo& input,
                  const juce::AudioSourceChannelInfo& output) noexcept;

    /** Flushes and resets the engine, applies the requested factors and restarts the input count. Does
        nothing while another thread replaces the instance. Audio thread: never waits. */
    void reset() noexcept;

    /** One step of starting the engine's run ahead of its first block (see RubberBandEngine::
        getPrimingFramesNeeded): applies pending factors and returns the input frames the step takes, at
        most maxFrames; 0 outside a block holding the engine lock or without an instance. Audio thread. */
    int getPrimingFramesNeeded (int outputFrames, int maxFrames) noexcept;

    /** Feeds the input frames a priming step asked for. Audio thread, inside a block. */
    void prime (const juce::AudioSourceChannelInfo& input) noexcept;

    /** Whether the run is started far enough that a block of outputFrames pays no start. Audio thread,
        inside a block. */
    bool isPrimed (int outputFrames) const noexcept;

    /** The work of the current instance (resets, start and priming frames); zeros without one. Audio
        thread. */
    RubberBandEngine::Work getWork() const noexcept;

    /** The work of the second instance (see enableStandby); zeros without one. Audio thread. */
    RubberBandEngine::Work getStandbyWork() const noexcept;

    /** Tries the engine lock without waiting and, when it got it, remembers the input position. Audio
        thread. */
    void beginBlock() noexcept;

    /** Adds the input consumed since beginBlock to the count and releases the lock. Audio thread. */
    void endBlock() noexcept;

    /** The engine lock: held by an open block and, briefly, by a preparation replacing the instance. A thread
        that must keep the instance from being replaced while it works may hold it. */
    juce::CriticalSection& getEngineLock() noexcept { return engineLock; }

    /** Whether the current block holds the engine lock. Audio thread. */
    bool holdsBlockLock() const noexcept { return blockLockHeld; }

    /** The input frames consumed since last asked, then 0. Audio thread. */
    int takeConsumedInputFrames() noexcept;

    /** Whether the engine plays this pitch at this speed well: 0.1 <= speed <= 4, pitch >= 0.25 and
        0.1 <= pitch / speed <= 10. Any thread. */
    static bool isSupported (float pitch, float speed) noexcept;

private:
    float pitchInRange (float pitch) const noexcept;
    void applyFactors (RubberBandEngine& engine) noexcept;
    std::unique_ptr<RubberBandEngine> makeInstance (int blockSize, double rate) const;
    void flushAndReset (RubberBandEngine& engine) noexcept;
    bool standbyMovedFar (float stretch, float pitch) const noexcept;

    bool blockLockHeld = false;
    bool blockLockMissed = false; // this block's beginBlock did not get the lock: it renders nothing
    int64_t positionAtBlockStart = 0;
    int consumedInputFrames = 0;
    juce::CriticalSection engineLock;
    bool clean = false; // nothing of an earlier input is left in the instance
    // Requests are plain (relaxed) stores that a preparing thread may read while the audio thread writes.
    std::atomic<bool> factorsChanged{true};
    std::unique_ptr<RubberBandEngine> instance;
    std::unique_ptr<RubberBandEngine> standby; // started ahead at a place of the caller's choosing
    bool standbyWanted = false;                // with standbyMade, the preparing thread's
    bool standbyMade = false;
    bool standbyStarted = false;      // fed since its reset, at the factors below
    bool standbyClean = true;         // nothing of an earlier input is left in the standby
    float standbyStretch = 0.0f;      // the stretch factor the standby runs at
    float standbyPitchAsked = 0.0f;   // the pitch asked for at its last step
    float standbyStartStretch = 0.0f; // the factors it was started at
    float standbyStartPitch = 0.0f;
    float standbyPitchApplied = 1.0f;
    const float* inputChannels[3] = {nullptr, nullptr, nullptr};
    float* outputChannels[3] = {nullptr, nullptr, nullptr};
    float* scratchInput = nullptr;
    float* scratchOutput = nullptr;
    std::atomic<float> appliedPitch{1.0f};
    std::atomic<float> requestedPitch{1.0f};
    std::atomic<float> appliedSpeed{1.0f};
    std::atomic<float> requestedSpeed{1.0f};
    std::atomic<float> stretchFactor{1.0f};
    static_assert (std::atomic<float>::is_always_lock_free);
    double sampleRate = 44100.0;
    int numChannels;
    int engineBlockSize = 0;
    int maxInputFrames = 0;
    std::atomic<int> unanalysedInputFrames{0};
    bool efficientMode = true;
    int startLead = 0;
    bool instanceEfficient = true; // the variant the current instance was made with
};

} // namespace brio
