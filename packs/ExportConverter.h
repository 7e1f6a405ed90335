#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace torvane_engine
{

/** Converts the audio files of a pack export into the format named by the target's extension ("ogg" or
    "flac"). The sharing layer installs its transcoding manager here; until it does, JUCE's FLAC and Ogg
    Vorbis writers convert. Any thread (the export job's worker). */
struct ExportConverter
{
    /** Converts the source into the target with the setting value; true when the target was written. */
    using Function = std::function<bool (const juce::File& source, const juce::File& target, int setting)>;

    /** The setting value exports convert with. */
    static constexpr int kExportSetting = 10;

    /** Replaces the conversion (empty: back to JUCE's writers). Start-up, message thread. */
    static void install (Function conversion);

    /** Converts the source into the target through the installed conversion. Any thread. */
    static bool convert (const juce::File& source, const juce::File& target);

    /** JUCE's conversion: the source read by the engine's formats, written as FLAC or Ogg Vorbis through
        a temporary renamed over the target; the setting picks the writer's quality (clamped to its
        options). False, with no target written, when no format reads or writes. Any thread. */
    static bool convertWithJuce (const juce::File& source, const juce::File& target, int setting);
};

} // namespace torvane_engine
