#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** The file-name filters of the import walk and the media analysis. Each is built once, on first use, and
    kept for the life of the process; matching ignores case. Any thread. */
struct ImportFilters
{
    /** The media files an import takes in this edition ("Audio Files"). */
    static const juce::WildcardFileFilter& media();

    /** The media filter of the video edition. */
    static const juce::WildcardFileFilter& videoEditionMedia();

    /** The media filter of the audio edition. */
    static const juce::WildcardFileFilter& audioEditionMedia();

    /** Shader generators ("Live Files"). */
    static const juce::WildcardFileFilter& generator();

    /** Pictures ("Live Files"). */
    static const juce::WildcardFileFilter& picture();

    /** MIDI sequences of the audio edition ("Sequence Files"). */
    static const juce::WildcardFileFilter& sequence();

    /** Pictures and generators ("Image or Generator Files"). */
    static const juce::WildcardFileFilter& imageOrGenerator();
};

} // namespace torvane_engine
