/*
 * Wraps a stream in the zlib and buffer layers the options ask for, each layer owning the one
 * beneath.
 */
#include "foundation/vice/StreamOptions.h"

namespace vice
{

std::unique_ptr<juce::InputStream> wrapInputStream (const StreamOptions& options,
                                                    std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr)
        return stream;

    if (options.isCompressed())
        stream = std::make_unique<juce::GZIPDecompressorInputStream> (
            stream.release(), true, juce::GZIPDecompressorInputStream::zlibFormat, -1);

    // The buffer goes outermost, so it holds decompressed bytes and small reads need not reach the
    // decompressor.
    if (options.bufferSize > 0)
        stream = std::make_unique<juce::BufferedInputStream> (stream.release(), options.bufferSize, true);

    return stream;
}

std::unique_ptr<juce::OutputStream> wrapOutputStream (const StreamOptions& options,
                                                      std::unique_ptr<juce::OutputStream> stream)
{
    if (stream == nullptr || !options.isCompressed())
        return stream;

    // Level 1 is zlib's fastest, at the cost of size.
    return std::make_unique<juce::GZIPCompressorOutputStream> (stream.release(), 1, true, 0);
}

} // namespace vice
