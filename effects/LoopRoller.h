#pragma once

#include "effects/CaptureBuffer.h"
#include "effects/ChannelsBuffer.h"
#include "effects/ProcessBuffer.h"
#include "effects/RingBuffer.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace audio
{

/** Plays a roll's recording as a loop: the first loop length straight, then every cycle a 256-frame
    curved blend of the loop start in against the recording's continuation out. Once a loop runs, the
    next 256 frames of output are rendered in advance, so a slip-mode re-cut can blend them out.
    Prepared off the audio thread (or while it is stopped); processed on the audio thread, allocating
    nothing. */
class LoopRoller
{
public:
    /** States of the player. */
    enum State : int32_t
    {
        straight = 1,
        blendingIn = 2,
        blendingOut = 3
    };

    /** Frames of a boundary blend. */
    static constexpr int32_t kBlendFrames = 256;
    /** Frames of output the ring rendered in advance can hold. */
    static constexpr int32_t kAheadFrames = 512;
    /** Loop lengths are never shorter than this. */
    static constexpr int32_t kLengthGrain = 32;

    /** Computes the blend curves. Main thread. */
    LoopRoller();

    /** Plays `capture` (not owned, outlives the roller): views, the ring and the tail buffers for its
        channel count. Allocates; never on the audio thread. */
    void prepare (CaptureBuffer<float>& capture);

    /** Frees what prepare allocated. Never on the audio thread. */
    void release() noexcept;

    /** Writes n frames of loop output into `out`, which advances past them. Audio thread. */
    void process (ProcessBuffer<float>& out, int32_t n) noexcept;

    /** Renders up to n frames into `out` (which advances) and answers the frames left. Audio thread. */
    int32_t render (ProcessBuffer<float>& out, int32_t n) noexcept;

    /** Moves the play position: a > 0 a loop boundary (blend from frame a of the recording), 0 back to
        the start without a blend, a < 0 a re-cut that blends the output rendered ahead out. Audio
        thread. */
    void seek (int32_t a) noexcept;

    /** Forgets the output rendered ahead and starts a new roll's first pass. Audio thread. */
    void startRoll() noexcept;

    /** Sets the wanted loop length in frames, a fraction of a frame included (taken at the next process).
        Audio thread. */
    void setRequestedLength (double frames) noexcept { requestedFrames = frames > 0.0 ? frames : 0.0; }

    /** The whole frames of the wanted loop length. Audio thread. */
    int32_t getRequestedLength() const noexcept { return static_cast<int32_t> (requestedFrames); }

    /** The length of the pass in play: pass k of a roll ends at round ((k + 1) x the wanted length) frames
        after the roll's start, so that every repeat begins on its grid point to the frame whatever the
        length's fraction; at least 32 frames. Audio thread. */
    int32_t getLoopLength() const noexcept { return loopLength; }

    /** The play position within the loop. Audio thread. */
    int32_t getPlayPosition() const noexcept { return playPos; }

    /** The player's state. Audio thread. */
    int32_t getState() const noexcept { return state; }

    /** True once the loop has wrapped. Any thread (a snapshot). */
    bool isLooping() const noexcept { return looping.load (std::memory_order_relaxed); }

    /** Frames rendered ahead and not yet played. Audio thread. */
    int32_t getAheadFrames() const noexcept { return ahead.getAvailable(); }

    /** The fade-in curve: (i / 256)^0.4. Any thread. */
    const float* getFadeIn() const noexcept { return fadeIn.data(); }

private:
    CaptureBuffer<float>* capture = nullptr;
    ProcessBuffer<float> tailView;
    ProcessBuffer<float> loopView;
    alignas (32) std::array<float, kBlendFrames> fadeIn{};
    alignas (32) std::array<float, kBlendFrames> fadeOut{};
    ChannelsBuffer<float> tailBuffers;
    ProcessBuffer<float> tailBufferView;
    RingBuffer<float> ahead;
    double requestedFrames = 0.0;
    int64_t pass = 0;
    int32_t loopLength = kLengthGrain;
    int32_t playPos = 0;
    int32_t fadePos = 0;
    int32_t startOffset = 0;
    int32_t state = straight;
    std::atomic<bool> looping{false};

    void pointLoopViewAtReadPosition() noexcept;
    void referToCapture (ProcessBuffer<float>& view, int32_t offset) noexcept;
    void resetTailBufferView() noexcept;
    void updateLoopLength() noexcept;
};

} // namespace audio
