#pragma once

#include "effects/BusUnit.h"
#include "effects/CaptureBuffer.h"
#include "effects/LoopRoller.h"
#include "effects/ProcessBuffer.h"

#include "dsp/AlignedAudioBuffer.h"

#include <atomic>
#include <cstdint>

namespace audio
{

/** Repeats a slice of audio while a roll is held: records from the moment the roll starts and loops
    its first loop length, with a curved blend at every boundary; a stop returns the live input in the
    block it is seen. In slip mode a length change during a roll waits for the next boundary, where the
    loop is re-cut from the live signal. Requests and the length are plain stores from the parameter
    thread (or the audio thread, between blocks), taken at the next block. */
class LoopRollUnit final : public BusUnit
{
public:
    /** The longest loop in milliseconds (the recording holds this plus one blend). */
    static constexpr double kMaxLengthMs = 12800.0;

    /** A unit of `channels` channels, in slip mode when `slip` is true. Main thread. */
    LoopRollUnit (int32_t channels, bool slip);

    /** Holds the roll from the next block. Any thread. */
    void startRoll() noexcept { rollRequested.store (1, std::memory_order_relaxed); }

    /** Releases the roll at the next block. Any thread. */
    void stopRoll() noexcept { rollRequested.store (0, std::memory_order_relaxed); }

    /** Sets the loop length in ms, at most kMaxLengthMs; not a number is ignored. In slip mode a longer
        length during a running loop waits for its next boundary and a shorter one re-cuts there.
        Any thread. */
    void setLengthMs (double ms) noexcept;

    /** The loop length in ms in use. Any thread. */
    double getLengthMs() const noexcept { return lengthMs.load (std::memory_order_relaxed); }

    /** True for a slip-mode unit. Any thread. */
    bool isSlipMode() const noexcept { return slipMode; }

    /** Sizes the recording for the longest loop; a rate of 0 leaves the unit unprepared (blocks pass).
        Allocates; never on the audio thread. */
    void prepare (const ProcessSetup& setup) override;

    /** Plays the block through the roll in place, or leaves it untouched when no roll is held.
        Audio thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;

    /** Frees the recording and the views. Never on the audio thread. */
    void release() override;

    /** The loop player. Audio thread. */
    const LoopRoller& getRoller() const noexcept { return roller; }

    /** True while a roll is being played. Any thread (a snapshot). */
    bool isRolling() const noexcept { return rollState.load (std::memory_order_relaxed) == 1; }

    /** True while a slip-mode length change waits for the boundary. Any thread (a snapshot). */
    bool isLengthPending() const noexcept { return lengthPending.load (std::memory_order_relaxed); }

    /** The recording. Audio thread. */
    const CaptureBuffer<float>& getCapture() const noexcept { return captureBuffer; }

private:
    const bool slipMode;
    double sampleRate = 0.0;
    ProcessBuffer<float> inputView;
    ProcessBuffer<float> slipView;
    brx::AlignedAudioBuffer slipBuffer;
    CaptureBuffer<float> captureBuffer;
    LoopRoller roller;
    std::atomic<double> lengthMs{250.0};
    std::atomic<double> pendingLengthMs{250.0};
    std::atomic<int32_t> rollState{0};
    std::atomic<int32_t> rollRequested{0};
    int32_t captured = 0;
    std::atomic<bool> lengthPending{false};

    void processPiece (juce::AudioBuffer<float>& block) noexcept;
    void append (const juce::AudioBuffer<float>& block, int32_t offset, int32_t frames) noexcept;
    double framesFor (double ms) const noexcept;
};

} // namespace audio
