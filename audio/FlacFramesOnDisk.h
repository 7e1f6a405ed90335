#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace brio
{

/** Where the audio of a FLAC file cut short (a download, a copy) ends: after the last frame on disk when
    that frame is whole, else at its first sample. Nothing for a file that holds the stream's final frame
    (whole or not: its length stands), for a stream of unknown length, for other files and where no frame
    header is found near the file's end. Any thread. */
std::optional<juce::int64> flacFramesOnDisk (const juce::File& file);

} // namespace brio
