/*
 * Turns a recording into a repeating loop, written piece by piece into an output view. process
 * first plays what was rendered ahead, then calls render until the block is full and, once the
 * loop has wrapped, renders further frames into the ring. render ends a piece where a blend or a
 * pass ends and leaves the jump to seek, which picks the next state and aims the views at the
 * recording. Play position and read cursor advance together, so a jump has to go through seek.
 */
#include "effects/LoopRoller.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace audio
{

LoopRoller::LoopRoller()
{
    for (int i = 0; i < kBlendFrames; ++i)
    {
        // The curve starts at 0 and climbs fast: i = 64 gives 0.25^0.4, about 0.57. The fade-out
        // is its complement, so the two gains add up to 1 at each frame.
        fadeIn[static_cast<size_t> (i)] = std::pow (static_cast<float> (i) / 256.0f, 0.4f);
        fadeOut[static_cast<size_t> (i)] = 1.0f - fadeIn[static_cast<size_t> (i)];
    }
}

void LoopRoller::prepare (CaptureBuffer<float>& captureToPlay)
{
    release();
    capture = &captureToPlay;
    const int32_t channels = capture->getNumChannels();
    tailView.allocate (channels);
    loopView.allocate (channels);
    referToCapture (tailView, 0);
    referToCapture (loopView, 0);
    state = straight;
    playPos = 0;
    ahead.allocate (channels, kAheadFrames);
    tailBuffers.allocate (channels, kBlendFrames);
    for (int c = 0; c < channels; ++c)
        brx::zero32f (tailBuffers.getChannel (c), kBlendFrames);
    tailBufferView.allocate (channels);
    resetTailBufferView();
    looping.store (false, std::memory_order_relaxed);
}

void LoopRoller::release() noexcept
{
    ahead.release();
    tailBuffers.free();
    capture = nullptr;
    state = straight;
    playPos = fadePos = startOffset = 0;
    pass = 0;
    looping.store (false, std::memory_order_relaxed);
}

void LoopRoller::startRoll() noexcept
{
    // Play position and state stay as they are here; seek (0) is what puts those back to the
    // start.
    ahead.clear();
    pass = 0;
    updateLoopLength();
    looping.store (false, std::memory_order_relaxed);
}

void LoopRoller::referToCapture (ProcessBuffer<float>& view, int32_t offset) noexcept
{
    float** pointers = capture->getScratch();
    const int32_t channels = capture->getNumChannels();
    for (int c = 0; c < channels; ++c)
        pointers[c] = capture->getChannel (c) + offset;
    view.refer (pointers, channels, capture->getFrames() - offset);
}

void LoopRoller::pointLoopViewAtReadPosition() noexcept
{
    referToCapture (loopView, capture->getReadCursor().index);
    loopView.setNumFrames (capture->getAvailable());
}

void LoopRoller::resetTailBufferView() noexcept
{
    tailBufferView.refer (tailBuffers.getChannels(), tailBuffers.getNumChannels(), kBlendFrames);
}

void LoopRoller::updateLoopLength() noexcept
{
    // A length under one grain (a tempo of 0, a negative length) would leave the loop without frames and
    // the render loop without progress. Each pass ends on its own grid point, rounded to the frame, so a
    // length with a fraction (a sixteenth at 44.1 kHz) never drifts off the grid over the repeats.
    const double length = std::max (static_cast<double> (kLengthGrain), requestedFrames);
    // With a length of 100.5 frames, pass 0 ends at 101 and pass 1 at 201, so they last 101 and
    // 100 frames.
    const auto end = std::llround (static_cast<double> (pass + 1) * length);
    const auto begin = std::llround (static_cast<double> (pass) * length);
    loopLength = static_cast<int32_t> (std::max<long long> (kLengthGrain, end - begin));
}

void LoopRoller::process (ProcessBuffer<float>& out, int32_t n) noexcept
{
    if (capture == nullptr || n <= 0)
        return;

    // These frames precede the current play position, so they must go out first; a new length
    // takes effect after them.
    if (ahead.getAvailable() > 0)
    {
        const int32_t c = std::min (n, ahead.getAvailable());
        ahead.read (out.getChannels(), c, true);
        out.advance (c);
        n -= c;
    }

    updateLoopLength();

    while (n > 0)
        n = render (out, n);

    // At most 255 frames are waiting when 256 are added, so the 512-frame ring can hold them.
    while (looping.load (std::memory_order_relaxed) && ahead.getFrames() >= kBlendFrames &&
           ahead.getAvailable() < kBlendFrames)
    {
        int32_t left = kBlendFrames;
        // render stops early at a pass boundary, so one call may not fill the 256 frames.
        while (left > 0)
            left = render (tailBufferView, left);
        // render has advanced the view to its end; it must start at frame 0 again before it goes
        // into the ring.
        resetTailBufferView();
        ahead.write (tailBufferView.getChannels(), kBlendFrames - left);
    }
}

int32_t LoopRoller::render (ProcessBuffer<float>& out, int32_t n) noexcept
{
    const int channels = std::min (out.getNumChannels(), capture->getNumChannels());
    if (state == blendingIn || state == blendingOut)
    {
        const int32_t m = std::min (n, kBlendFrames - fadePos);
        pointLoopViewAtReadPosition();
        capture->consume (m);
        const auto frames = static_cast<size_t> (m);
        for (int c = 0; c < channels; ++c)
        {
            float* o = out.getChannel (c);
            brx::multiply32f (o, fadeIn.data() + fadePos, loopView.getChannel (c), frames);
            brx::addProduct32f (o, fadeOut.data() + fadePos, tailView.getChannel (c), frames);
        }
        out.advance (m);
        tailView.advance (m);
        fadePos += m;
        playPos += m;
        if (fadePos > kBlendFrames - 1)
        {
            // A finished blend-in means the loop has wrapped, which lets process render ahead.
            // After a re-cut's blend-out the flag stays false until the next boundary.
            looping.store (state == blendingIn, std::memory_order_relaxed);
            state = straight;
        }
        n -= m;
        if (fadePos >= loopLength)
        {
            seek (playPos);
            return n;
        }
    }

    if (n == 0)
        return 0;

    if (state == straight)
    {
        // Negative when a new length is shorter than the part already played: with 500 frames
        // played and 400 wanted, seek wraps to 100 and the caller tries again with n unchanged.
        const int32_t b = std::min (n, loopLength - playPos);
        if (b < 0)
        {
            seek (playPos);
            return n;
        }
        pointLoopViewAtReadPosition();
        capture->consume (b);
        for (int c = 0; c < channels; ++c)
            brx::copy32f (out.getChannel (c), loopView.getChannel (c), static_cast<size_t> (b));
        out.advance (b);
        playPos += b;
        if (playPos >= loopLength)
            seek (playPos);
        return n - b;
    }
    return n;
}

void LoopRoller::seek (int32_t a) noexcept
{
    const bool wasLooping = looping.load (std::memory_order_relaxed);
    if (a > 0)
    {
        state = blendingIn;
        startOffset = a;
        fadePos = 0;
        // Wraps by the length of the pass just ended; updateLoopLength below sets that of the next
        // one.
        playPos = playPos % loopLength;
        ++pass;
    }
    else if (a == 0)
    {
        state = straight;
        fadePos = startOffset = playPos = 0;
    }
    else
    {
        state = wasLooping ? blendingOut : straight;
        fadePos = startOffset = playPos = 0;
        if (state == blendingOut)
            looping.store (false, std::memory_order_relaxed);
    }

    referToCapture (loopView, 0);

    if (a < 0 && wasLooping)
    {
        // The fade needs 256 rendered frames; with fewer, the re-cut starts straight.
        if (ahead.getAvailable() < kBlendFrames)
        {
            state = straight;
        }
        else
        {
            tailView.refer (tailBuffers.getChannels(), tailBuffers.getNumChannels(), kBlendFrames);
            ahead.read (tailBuffers.getChannels(), kBlendFrames, true);
        }
        ahead.clear();
    }
    else
    {
        referToCapture (tailView, a > 0 ? std::min (a, capture->getFrames()) : 0);
    }

    if (a <= 0)
        pass = 0;
    updateLoopLength();
    capture->seek (playPos);
}

} // namespace audio
