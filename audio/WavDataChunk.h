#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace brio
{

/** Where a WAV file's samples are, as its header places them and as far as the file reaches. */
struct WavDataChunk
{
    bool riff64 = false;              // an RF64 file, whose sizes are in its "ds64" chunk
    juce::int64 sizeFieldAt = 0;      // where the data chunk's size field is
    juce::int64 start = 0;            // the samples' first byte
    juce::int64 claimedBytes = 0;     // what that size field says
    juce::int64 blockAlign = 0;       // bytes a frame, 0 when no format chunk comes before the data
    juce::int64 wholeBytesOnDisk = 0; // the samples the file holds, in whole frames
};

/** The data chunk of a RIFF or RF64 WAV file, found in the file's first 4 KiB; nothing for other files
    and for headers that do not reach it. Any thread. */
std::optional<WavDataChunk> findWavDataChunk (const juce::File& file);

/** The whole frames of samples a WAV or AIFF file holds on disk, whatever its header claims (a file cut
    short claims what it lost); nothing for other files and for headers whose format and sample chunks
    are not in the file's first 4 KiB. Any thread. */
std::optional<juce::int64> wholeFramesOnDisk (const juce::File& file);

} // namespace brio
