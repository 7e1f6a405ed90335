#pragma once

#include "engine/graph/SessionClockHooks.h"

#include "audio/BeatClock.h"
#include "foundation/task/MessageThreadFlag.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace torvane_engine
{

/** The session's beat clock: tempo, running state and a position in reference milliseconds (milliseconds at
    120 BPM: a beat is always 500, the 32-beat cycle 16000) that advances at tempo / 120. Answers in time
    are in real milliseconds. Tempo and position changes are raised as flags and delivered by the owner on
    the message thread; so are running changes, so listeners are only ever told on the delivering thread.
    Every value crosses threads as a relaxed atomic; nothing locks or allocates on the audio thread. */
class BeatClock : public clocks::BeatClock
{
public:
    /** The tempo whose milliseconds the position keeps, and the cycle's length in them. */
    static constexpr double referenceTempo = 120.0;
    static constexpr double referenceCycleMs = 16000.0;

    /** A stopped clock at 120 BPM, position 0, with a position change pending. Message thread. */
    BeatClock();

    /** Installs the session's hooks (nullptr for none); the clock does not own them. Message thread, before
        the clock is driven. */
    void setSessionHooks (SessionClockHooks* hooks) noexcept;

    /** Sets the sample rate the blocks come at; a rate that is not positive stops the clock moving. Audio
        or message thread, before the blocks. */
    void setSampleRate (double rate) noexcept;

    /** Moves the position by the block's length while running. Audio thread: no locks or allocation. */
    void advance (const juce::AudioBuffer<float>& block) noexcept;

    /** Moves only the unwrapped total by the block's length while running, for a position driven from
        outside. Audio thread. */
    void advanceTotal (const juce::AudioBuffer<float>& block) noexcept;

    /** Sets the tempo (negative or NaN: 0), keeping the place in the cycle; the base tempo follows unless
        keepBase. Audio or message thread. */
    void setTempo (bool keepBase, double bpm) noexcept;

    /** Starts the clock; a position of 0 or more (reference ms) moves it there, -1 keeps it. Audio or
        message thread. */
    void start (double positionMs) noexcept;

    /** Stops the clock. Audio or message thread. */
    void stop() noexcept;

    /** Moves the position to 0 and ends any outside positioning. Audio or message thread. */
    void reset() noexcept;

    /** Sets the position in real milliseconds at the current speed; the movement is reported as the last
        step. An outside position stands where its block ends, as advance leaves the clock, so that the
        step of the first one after the clock's own run, and of the first advance after outside ones, is
        the block played. Audio thread. */
    void setPositionMs (double ms) noexcept;

    /** Sets the position in beats (500 reference ms each). Audio thread. */
    void setPositionBeats (double beats) noexcept;

    /** Stopped and not running: a quantised action then acts at once. Any thread. */
    bool isIdle() const noexcept;

    /** Idle or running, in one look, so that a start or stop on the audio thread meanwhile is never seen
        as neither. Any thread. */
    bool isIdleOrRunning() const noexcept;

    /** The position in real milliseconds (0 at a speed of 0). Any thread. */
    double getPositionMs() const noexcept;

    /** The last step in real milliseconds. Any thread. */
    double getLastStepMs() const noexcept;

    /** The unwrapped position in reference milliseconds. Any thread (the video render thread). */
    double getTotalPositionMs() const noexcept { return totalPositionMs.load (std::memory_order_relaxed); }

    /** Beats played since position 0, or since an outside position set them, from the sample counter:
        each block counts at the tempo and rate it plays at, so a change of either changes how fast they
        grow and never how many have gone by. Any thread. */
    double getElapsedBeats() const noexcept { return elapsedBeats.load (std::memory_order_relaxed); }

    /** The beat within the cycle, fractional. Any thread. */
    double getBeatInCycle() const noexcept;

    /** The beat within the cycle as an index; a position within 0.01 beats of a beat line counts as on it.
        Any thread. */
    int getBeatIndex() const noexcept;

    /** The fraction of the type's current grid unit elapsed (0 for no quantisation); while stopped, or
        while the cycle has no duration, the last cycle phase holds. Any thread. */
    double getPhaseForQuantize (int quantizeType) noexcept;

    /** True when no position was set from outside since the last block. Any thread. */
    bool isFreeRunning() const noexcept;

    /** The same as isFreeRunning, under the name the tempo-following pads use. Any thread. */
    bool isPositionSettled() const noexcept { return isFreeRunning(); }

    /** True once after the position jumped. Audio thread. */
    bool takePositionJump() noexcept;

    /** Tells the listeners of a pending running change. Message thread. */
    void deliverRunningChange();

    /** Tells the listeners of a pending tempo change. Message thread. */
    void deliverTempoChange();

    /** Tells the listeners of a pending position change. Message thread. */
    void deliverPositionChange();

    /** Whether a running, tempo or position change waits to be delivered. Any thread. */
    bool hasPendingChanges() const noexcept;

    /** The flag raised with every running, tempo or position change from now on (nullptr for none), so
        that an owner who stopped polling for changes hears of the next one. The flag must outlive its
        installation. Message thread. */
    void setChangeWake (task::MessageThreadFlag* wake) noexcept
    {
        changeWake.store (wake, std::memory_order_release);
    }

    double previousGridPointMs (int quantizeType, double offsetMs) const override;
    double nextGridPointMs (int quantizeType, double offsetMs) const override;
    double getValue (int index) const override;
    bool isRunning() const override { return (runState.load (std::memory_order_relaxed) & kRunning) != 0; }
    bool isSyncSource() const override { return true; }
    bool syncTo (clocks::BeatClock& source, bool tempoOnly, int alignType, bool useBaseTempo,
                 bool raiseJump) override;

private:
    template <typename T> using Relaxed = std::atomic<T>;

    static_assert (std::atomic<double>::is_always_lock_free);
    static_assert (std::atomic<std::int64_t>::is_always_lock_free);

    double gridPointMs (int quantizeType, double offsetMs, bool next) const noexcept;
    double blockMs (const juce::AudioBuffer<float>& block) const noexcept;
    void rebaseBeats (std::int64_t samples, double beats, double ratio, double rate) noexcept;
    double get (const Relaxed<double>& value) const noexcept
    {
        return value.load (std::memory_order_relaxed);
    }
    static void put (Relaxed<double>& value, double v) noexcept
    {
        value.store (v, std::memory_order_relaxed);
    }
    void raise (std::int32_t& flag) noexcept;
    static bool take (std::int32_t& flag) noexcept;

    Relaxed<double> tempo{120.0};
    Relaxed<double> baseTempo{120.0};
    Relaxed<double> sampleRate{0.0};
    Relaxed<double> positionMs{0.0};
    Relaxed<double> lastStepMs{0.0};
    Relaxed<double> totalPositionMs{0.0};
    // Running and stopped in one word, so that a start or stop is seen whole from any thread.
    static constexpr std::uint8_t kRunning = 1, kStopped = 2;
    Relaxed<std::uint8_t> runState{kStopped};
    Relaxed<double> cycleMs{16000.0};
    Relaxed<double> beatMs{500.0};
    Relaxed<double> msPerSample{0.0};
    Relaxed<double> speedRatio{1.0};
    Relaxed<double> cyclePhase{0.0};
    Relaxed<std::int64_t> sampleCounter{0};
    Relaxed<double> elapsedBeats{0.0};
    // Where the count of elapsed beats last started again (audio thread): the sample counter and the
    // beats there, and the speed and rate it counts at since.
    Relaxed<std::int64_t> beatsBaseSamples{0};
    Relaxed<double> beatsBase{0.0};
    Relaxed<double> beatsBaseSpeed{1.0};
    Relaxed<double> beatsBaseRate{0.0};
    Relaxed<bool> externallyPositioned{false};
    std::int32_t runningChangedFlag = 0;
    std::int32_t tempoChangedFlag = 0;
    std::int32_t positionChangedFlag = 0;
    std::int32_t positionJumpFlag = 0;
    std::atomic<SessionClockHooks*> session{nullptr};
    std::atomic<task::MessageThreadFlag*> changeWake{nullptr};
};

} // namespace torvane_engine
