#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** The picture size an image file declares in its header (PNG IHDR, JPEG start of frame, GIF logical
    screen), read from the bytes alone, before any decoder sees them, so that a lying header costs nothing.
    Any thread. */
class ImageHeader
{
public:
    /** A declared size. */
    struct Size
    {
        int width = 0, height = 0;
    };

    /** The size the bytes declare; false when they are no PNG, JPEG or GIF, or their header is cut short,
        malformed or declares a side of 0. */
    static bool readSize (const void* data, size_t numBytes, Size& size);

private:
    static bool readPng (const juce::uint8* data, size_t numBytes, Size& size);
    static bool readJpeg (const juce::uint8* data, size_t numBytes, Size& size);
    static bool readGif (const juce::uint8* data, size_t numBytes, Size& size);
};

} // namespace torvane_engine
