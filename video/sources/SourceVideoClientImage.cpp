/*
 * Binds an image to one pool block; when the pool refuses, `pixels` and the first-frame flag keep
 * their former values, so the byte size of 0 marks the failure.
 */
#include "video/sources/SourceVideoClientImage.h"

namespace video
{

bool SourceVideoClientImage::assign (FrameBlockPool& memory, std::uint32_t size, int number, bool first,
                                     double newTime)
{
    auto* block = memory.acquire (size);
    if (block == nullptr)
    {
        byteSize = 0;
        time = -1.0;
        frameNumber = -1;
        return false;
    }
    pixels = static_cast<std::uint8_t*> (block);
    byteSize = size;
    frameNumber = number;
    isFirstFrame = first;
    time = newTime;
    return true;
}

} // namespace video
