/*
 * Keeps the samples of all channels in one allocation, with a table of pointers to where each
 * channel starts. allocate frees the old storage first, so a failed call leaves the buffer empty
 * rather than as it was.
 */
#include "effects/ChannelsBuffer.h"

#include "dsp/VectorKernels.h"

#include <new>

namespace audio
{

ChannelsBuffer<float>::~ChannelsBuffer()
{
    free();
}

void ChannelsBuffer<float>::free() noexcept
{
    channels.reset();
    brx::free (data);
    data = nullptr;
    numChannels = 0;
    numFrames = 0;
    stride = 0;
}

bool ChannelsBuffer<float>::allocate (int32_t newChannels, int32_t frames)
{
    free();
    if (newChannels < 0)
        return false;

    int32_t newStride = 0;
    if (frames > 0)
    {
        // Rounds up to a multiple of 8: 100 frames take a stride of 104.
        newStride = (frames + 7) / 8 * 8;
        // The product is formed in 64 bits so that the limit check sees it before it can overflow.
        const auto total = static_cast<int64_t> (newStride) * newChannels;
        if (total > 0x7fffffff)
            return false;
        data = brx::allocate32f (static_cast<size_t> (total));
        if (data == nullptr && total > 0)
            return false;
    }

    channels.reset (new (std::nothrow) float*[static_cast<size_t> (newChannels)]());
    if (channels == nullptr && newChannels > 0)
    {
        free();
        return false;
    }

    // Without frames, the table still has an entry per channel, each null.
    for (int i = 0; i < newChannels; ++i)
        channels[static_cast<size_t> (i)] =
            frames > 0 ? data + static_cast<ptrdiff_t> (i) * newStride : nullptr;

    numChannels = newChannels;
    numFrames = frames > 0 ? frames : 0;
    stride = newStride;
    return true;
}

} // namespace audio
