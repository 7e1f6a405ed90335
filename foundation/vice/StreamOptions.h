#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vice
{

/** How a stream is wrapped: zlib compression (1) or plain (any other value), and the bytes of read
    buffering (0 or less: none). A plain value, any thread. */
struct StreamOptions
{
    /** No compression, no buffering. Any thread. */
    StreamOptions() = default;

    /** The two options together. Any thread. */
    StreamOptions (int compressionToUse, int bufferSizeToUse) noexcept
        : compression (compressionToUse), bufferSize (bufferSizeToUse)
    {
    }

    /** Sets both options at once. Any thread. */
    void set (int compressionToUse, int bufferSizeToUse) noexcept
    {
        compression = compressionToUse;
        bufferSize = bufferSizeToUse;
    }

    /** True when the stream is zlib-compressed. Any thread. */
    bool isCompressed() const noexcept { return compression == 1; }

    int compression = 0;
    int bufferSize = 0;
};

/** Takes ownership of the stream and returns the outermost stream: wrapped in a zlib decompressor of
    unknown length when compressed, then in a read buffer of bufferSize bytes when bufferSize is above
    0; the stream itself when neither applies. Null gives null. Any thread. */
std::unique_ptr<juce::InputStream> wrapInputStream (const StreamOptions& options,
                                                    std::unique_ptr<juce::InputStream> stream);

/** Takes ownership of the stream and returns the outermost stream: wrapped in a zlib compressor at
    level 1 when compressed (output is never buffered); the stream itself otherwise. Null gives null.
    Any thread. */
std::unique_ptr<juce::OutputStream> wrapOutputStream (const StreamOptions& options,
                                                      std::unique_ptr<juce::OutputStream> stream);

} // namespace vice
