#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>

namespace media
{
/** The part of a float reader's request that lies in the file: the frames before the file's start
    (leading, silence), where the read starts and how many frames it reads. */
struct ReadWindow
{
    int leading = 0;
    juce::int64 start = 0;
    int wanted = 0;

    static ReadWindow of (juce::int64 startSampleInFile, int numSamples, juce::int64 lengthInSamples) noexcept
    {
        ReadWindow window;
        window.leading = startSampleInFile < 0
                             ? static_cast<int> (std::min<juce::int64> (numSamples, -startSampleInFile))
                             : 0;
        window.start = std::max<juce::int64> (startSampleInFile, 0);
        const auto end = std::min<juce::int64> (startSampleInFile + numSamples, lengthInSamples);
        window.wanted = static_cast<int> (std::max<juce::int64> (0, end - window.start));
        return window;
    }
};

/** Clears count frames from a float reader's destination channels, from the given offset on. */
inline void clearReadChannels (int* const* destChannels, int numDestChannels, int from, int count) noexcept
{
    if (count <= 0)
        return;
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            juce::FloatVectorOperations::clear (reinterpret_cast<float*> (destChannels[c]) + from, count);
}
} // namespace media
