/*
 * Records audio linearly into preallocated channels and tracks how much of it is still to be
 * played. append advances the write cursor and raises the available count, consume advances the
 * read cursor and lowers it, and seek recomputes it. Once the storage is full, append copies
 * nothing until clear or a new allocate.
 */
#include "effects/CaptureBuffer.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <new>

namespace audio
{

CaptureBuffer<float>::~CaptureBuffer()
{
    release();
}

bool CaptureBuffer<float>::allocate (int32_t channelCount, int32_t frames)
{
    release();
    if (!ChannelsBuffer<float>::allocate (channelCount, frames))
        return false;

    scratch.reset (new (std::nothrow) float*[static_cast<size_t> (std::max (1, channelCount))]());
    if (scratch == nullptr)
    {
        release();
        return false;
    }
    writeCursor = {numFrames, 0};
    readCursor = {numFrames, 0};
    available = 0;
    return true;
}

void CaptureBuffer<float>::release() noexcept
{
    free();
    scratch.reset();
    writeCursor = {};
    readCursor = {};
    available = 0;
}

// The samples and cursor sizes stay, so recording can restart without allocating.
void CaptureBuffer<float>::clear() noexcept
{
    writeCursor.index = 0;
    readCursor.index = 0;
    available = 0;
}

void CaptureBuffer<float>::seek (int32_t p) noexcept
{
    // With 1000 frames recorded, seeking to 300 leaves 700 available.
    available = writeCursor.index - p;
    readCursor.index = p;
}

int32_t CaptureBuffer<float>::append (const float* const* source, int32_t count, int32_t offset,
                                      int32_t frames) noexcept
{
    // With 30 frames of room, a request for 100 copies 30 and returns 30.
    const int32_t k = std::min (frames, writeCursor.size - writeCursor.index);
    if (k <= 0)
        return 0;
    const int32_t channelsToCopy = std::min (count, numChannels);
    for (int c = 0; c < channelsToCopy; ++c)
        brx::copy32f (channels[static_cast<size_t> (c)] + writeCursor.index, source[c] + offset,
                      static_cast<size_t> (k));
    writeCursor.index = std::min (writeCursor.index + k, writeCursor.size);
    available += k;
    return k;
}

void CaptureBuffer<float>::consume (int32_t m) noexcept
{
    readCursor.index = std::min (readCursor.index + m, readCursor.size);
    available -= m;
}

} // namespace audio
