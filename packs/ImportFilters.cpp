/*
 * Holds the file name patterns that decide what can be imported and how it is classified. media
 * picks the list for the running edition on each call; the narrower filters serve to tell kinds
 * apart. Each filter is built once and handed out by reference, so callers share it.
 */
#include "packs/ImportFilters.h"

#include "library/LibraryEnvironment.h"

namespace torvane_engine
{

const juce::WildcardFileFilter& ImportFilters::media()
{
    return samples::LibraryEnvironment::isVideoEdition() ? videoEditionMedia() : audioEditionMedia();
}

// Function-local statics: C++ makes their first construction thread-safe.
const juce::WildcardFileFilter& ImportFilters::videoEditionMedia()
{
    // The description is translated when the filter is first built, so a later language change
    // doesn't reach it.
    static const juce::WildcardFileFilter filter (
        "*.wav;*.aif;*.aiff;*.mp3;*.m4a;*.aac;*.flac;*.ogg;*.mp4;*.wma;*.avi;*.mpg;*.mpeg;*.m2v;*.m4v;*.mkv;"
        "*.vob;*.flv;*.divx;*.mov;*.webm;*.wmv;*.glsl;*.jpg;*.jpeg;*.png;*.bmp;*.gif;",
        {}, TRANS ("Audio Files"));
    return filter;
}

const juce::WildcardFileFilter& ImportFilters::audioEditionMedia()
{
    // Unlike the video edition's list, this one takes MIDI files and leaves out pictures,
    // generators and video-only containers.
    static const juce::WildcardFileFilter filter (
        "*.wav;*.aif;*.aiff;*.mp3;*.m4a;*.aac;*.flac;*.ogg;*.mp4;*.wma;*.mid;*.midi;", {},
        TRANS ("Audio Files"));
    return filter;
}

const juce::WildcardFileFilter& ImportFilters::generator()
{
    static const juce::WildcardFileFilter filter ("*.glsl;", {}, TRANS ("Live Files"));
    return filter;
}

const juce::WildcardFileFilter& ImportFilters::picture()
{
    static const juce::WildcardFileFilter filter ("*.jpg;*.jpeg;*.png;*.bmp;*.gif;", {},
                                                  TRANS ("Live Files"));
    return filter;
}

const juce::WildcardFileFilter& ImportFilters::sequence()
{
    static const juce::WildcardFileFilter filter ("*.mid;*.midi;", {}, TRANS ("Sequence Files"));
    return filter;
}

const juce::WildcardFileFilter& ImportFilters::imageOrGenerator()
{
    // The union of the generator and picture patterns; an extension added to either belongs here
    // too, or ImportAnalyser would keep an estimated tempo for it.
    static const juce::WildcardFileFilter filter ("*.glsl;*.jpg;*.jpeg;*.png;*.bmp;*.gif;", {},
                                                  TRANS ("Image or Generator Files"));
    return filter;
}

} // namespace torvane_engine
