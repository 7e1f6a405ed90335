/*
 * Keeps the frames of each channel in a circle and lets two readers follow one writer. Equal read
 * and write indexes can mean an empty or a full ring, so separate counters hold the number of
 * unread frames. The cursor lengths set by allocate are tested first by write, read and
 * consumeSecond, which do nothing while they are 0, as before allocate and after release. Nothing
 * here locks, so calls must not overlap.
 */
#include "effects/RingBuffer.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <new>

namespace audio
{

// One correction is enough only while n lies between -size and size, which is why the callers
// limit n first. With size 8 and index 6, advancing by 5 gives 11, then 3.
void RingBuffer<float>::Cursor::advance (int32_t n) noexcept
{
    index += n;
    if (index >= size)
        index -= size;
    else if (index < 0)
        index += size;
}

RingBuffer<float>::~RingBuffer()
{
    release();
}

void RingBuffer<float>::resetPositions() noexcept
{
    writeCursor.index = 0;
    firstReader.index = 0;
    secondReader.index = 0;
    firstAvailable = 0;
    secondAvailable = 0;
}

bool RingBuffer<float>::allocate (int32_t newChannels, int32_t frames)
{
    resetPositions();
    scratch.reset();
    if (!ChannelsBuffer<float>::allocate (newChannels, frames))
        return false;

    const int32_t size = numFrames;
    writeCursor.size = size;
    firstReader.size = size;
    secondReader.size = size;
    scratch.reset (new (std::nothrow) float*[static_cast<size_t> (numChannels)]());
    return true;
}

void RingBuffer<float>::release() noexcept
{
    scratch.reset();
    resetPositions();
    writeCursor.size = firstReader.size = secondReader.size = 0;
    free();
}

void RingBuffer<float>::clear() noexcept
{
    resetPositions();
}

void RingBuffer<float>::fill() noexcept
{
    firstAvailable = numFrames;
    secondAvailable = numFrames;
    // In a full ring the write position is also the oldest frame, so both readers start there.
    firstReader = writeCursor;
    secondReader = writeCursor;
}

void RingBuffer<float>::write (const float* const* source, int32_t n) noexcept
{
    const int32_t size = writeCursor.size;
    if (n <= 0 || size <= 0 || data == nullptr)
        return;

    // Of a write longer than the ring only the newest frames can be kept.
    int32_t skipped = 0;
    if (n > size)
    {
        skipped = n - size;
        n = size;
    }

    // A run past the end is split: five frames written at index 6 of 8 go as two at the end and
    // three at the start.
    const int32_t room = size - writeCursor.index;
    const int32_t first = std::min (n, room);
    for (int c = 0; c < numChannels; ++c)
    {
        const float* from = source[c] + skipped;
        float* ring = channels[static_cast<size_t> (c)];
        brx::copy32f (ring + writeCursor.index, from, first);
        if (room < n)
            brx::copy32f (ring, from + first, n - first);
    }

    if (secondReader.index == writeCursor.index)
        secondReader.advance (n);
    writeCursor.advance (n);

    firstAvailable += n;
    secondAvailable += n;
    // The writer has overrun unread frames. With 8 frames, 6 unread and 4 written, the count of 10
    // becomes 8 and reading resumes at the oldest frame left.
    if (firstAvailable > numFrames)
    {
        firstAvailable = numFrames;
        secondAvailable = numFrames;
        firstReader = writeCursor;
        secondReader = writeCursor;
    }
}

void RingBuffer<float>::read (float* const* destination, int32_t n, bool consume) noexcept
{
    const int32_t size = firstReader.size;
    if (n <= 0 || size <= 0 || data == nullptr)
        return;
    // The limit is the ring's length, not firstAvailable; staying within the unread count is up to
    // the caller.
    n = std::min (n, size);

    const int32_t room = size - firstReader.index;
    const int32_t first = std::min (n, room);
    for (int c = 0; c < numChannels; ++c)
    {
        const float* ring = channels[static_cast<size_t> (c)];
        if (first > 0)
            brx::copy32f (destination[c], ring + firstReader.index, first);
        if (room < n)
            brx::copy32f (destination[c] + first, ring, n - first);
    }

    if (consume)
    {
        firstReader.advance (n);
        firstAvailable -= n;
    }
}

void RingBuffer<float>::consumeSecond (int32_t n) noexcept
{
    if (n <= 0 || secondReader.size <= 0)
        return;
    n = std::min (n, secondReader.size);
    secondReader.advance (n);
    secondAvailable -= n;
}

} // namespace audio
