#pragma once

#include "video/core/FrameBlockPool.h"

#include <cstdint>

namespace video
{

/** One decoded picture (32-bit BGRA, rows without padding) with its media time in milliseconds. Its pixels
    are one block of a frame block pool, borrowed: the image never gives the block back; blocks return to
    the pool when the pool is divided anew. */
class SourceVideoClientImage
{
public:
    SourceVideoClientImage() = default;
    virtual ~SourceVideoClientImage() = default;

    /** Takes one block of byteSize bytes from the pool and stores the values; false (byteSize 0, time and
        frame number -1) when the pool gives none. */
    bool assign (FrameBlockPool& memory, std::uint32_t byteSize, int frameNumber, bool isFirstFrame,
                 double time);

    std::uint8_t* getPixels() const noexcept { return pixels; }
    double getTime() const noexcept { return time; }
    void setTime (double newTime) noexcept { time = newTime; }
    std::uint32_t getByteSize() const noexcept { return byteSize; }
    int getFrameNumber() const noexcept { return frameNumber; }
    void setFrameNumber (int number) noexcept { frameNumber = number; }
    bool getIsFirstFrame() const noexcept { return isFirstFrame; }
    void setIsFirstFrame (bool first) noexcept { isFirstFrame = first; }

    /** Time and frame number -1: the image no longer shows a picture. */
    void markEmpty() noexcept
    {
        time = -1.0;
        frameNumber = -1;
    }

    /** Forgets the block. */
    void dropPixels() noexcept { pixels = nullptr; }

    /** It has a block, a frame number of at least -1 and a time of -1 or at least 0. */
    bool holdsPictureSlot() const noexcept
    {
        return pixels != nullptr && frameNumber >= -1 && (time == -1.0 || time >= 0.0);
    }

    /** No picture: time below 0. */
    bool isEmpty() const noexcept { return time < 0.0; }

    /** A picture slot showing a picture. */
    bool isFilled() const noexcept { return holdsPictureSlot() && !isEmpty(); }

private:
    friend class SourceVideoClientImageList;

    double time = -1.0;
    std::uint8_t* pixels = nullptr;
    int frameNumber = -1;
    std::uint32_t byteSize = 0;
    bool isFirstFrame = false;
    double sortTime = -1.0; // where the image stands in its list's order

    JUCE_LEAK_DETECTOR (SourceVideoClientImage)
};

} // namespace video
