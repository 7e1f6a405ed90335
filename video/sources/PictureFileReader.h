#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Reads a picture file whole, from regular files only: a device or a FIFO answers false at once and
    never blocks, and so does a file over the size bound. */
class PictureFileReader
{
public:
    /** The largest file read. */
    static constexpr juce::int64 kMaxBytes = 64 * 1024 * 1024;

    PictureFileReader() = delete;

    /** The file's bytes; false (bytes unspecified) for anything but a non-empty regular file within the
        bound that reads whole. Any thread. */
    static bool read (const juce::String& path, juce::MemoryBlock& bytes);

    /** The text after the last "." in lower case, empty without one. Any thread. */
    static juce::String typeOf (const juce::String& path);
};

} // namespace video
