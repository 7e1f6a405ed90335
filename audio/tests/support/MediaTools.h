#pragma once

#include "foundation/tests/support/RunTool.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace testing_support
{

/** One field of `soxi` for the file ("-t" the type, "-s" the samples, …), empty when it fails. */
inline juce::String soxi (const juce::String& option, const juce::File& file)
{
    return toolOutput ({"soxi", option, file.getFullPathName()}).trim();
}

/** A reader of the file through the basic formats of an `AudioFormatManager`, or null. */
inline std::unique_ptr<juce::AudioFormatReader> openWithBasicFormats (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

/** One value of `ffprobe -show_streams` for the first audio stream ("codec_name", "channels", …). */
inline juce::String probeStream (const juce::File& file, const juce::String& key)
{
    const auto text = toolOutput ({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_streams",
                                   "-show_format", file.getFullPathName()});
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.startsWith (key + "="))
            return line.fromFirstOccurrenceOf ("=", false, false);
    return {};
}

/** The file decoded by the ffmpeg command to interleaved floats. */
inline std::vector<float> decodeWithFfmpeg (const juce::File& file, const juce::File& scratch)
{
    scratch.deleteFile();
    // What ffmpeg decoded before an error is still compared, so only a missing file gives up.
    runTool ({"ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), "-f", "f32le",
              scratch.getFullPathName()});
    if (!scratch.existsAsFile())
        return {};

    juce::MemoryBlock block;
    scratch.loadFileAsData (block);
    std::vector<float> samples (block.getSize() / sizeof (float));
    std::memcpy (samples.data(), block.getData(), samples.size() * sizeof (float));
    return samples;
}

/** The correlation of one channel of an interleaved signal with a reference at `lag` frames. */
inline double correlationAt (const std::vector<float>& interleaved, int channels,
                             const std::vector<float>& reference, int lag, int from, int count)
{
    double sum = 0.0;
    for (int i = from; i < from + count; ++i)
    {
        const auto j = static_cast<size_t> ((i + lag) * channels);
        if (j < interleaved.size() && static_cast<size_t> (i) < reference.size())
            sum += double (interleaved[j]) * reference[static_cast<size_t> (i)];
    }
    return sum;
}

} // namespace testing_support
