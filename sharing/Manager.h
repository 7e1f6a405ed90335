#pragma once

#include "sharing/Muxer.h"
#include "sharing/Transcoder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace transcode
{

/** The process's entry to conversions: its formats, whether a conversion is possible, and the transcoder
    jobs and muxers. Lives from its first use to the end of the process; its lists are only read after
    construction. Any thread. */
class Manager
{
public:
    virtual ~Manager();

    /** The manager, made on first use; never null. Any thread. */
    static Manager& getInstance();

    /** Whether a file named like the source converts into one named like the destination: the source's
        extension read by an input format, the destination's written by an output audio format or else a
        video format, letter case ignored. */
    bool canTranscode (const juce::String& sourceName, const juce::String& destinationName) const;

    /** The first format of that list accepting the file, or null. */
    juce::AudioFormat* findInputFormat (const juce::File& file) const;
    juce::AudioFormat* findOutputFormat (const juce::File& file) const;
    VideoFormat* findVideoFormat (const juce::File& file) const;
    /** The first output audio format listing the extension exactly, or null. */
    juce::AudioFormat* findOutputFormatByExtension (const juce::String& extension) const;

    /** A job from the source to the destination (the caller owns it), or null when no format fits. */
    std::unique_ptr<Transcoder> createTranscoder (const juce::File& source, const juce::File& destination,
                                                  int endCardSeconds, const std::vector<Slide>& slides);

    /** The platform's movie muxer when the owner asks for it, else the stream-copy muxer; either keeps the
        owner. */
    std::unique_ptr<Muxer> createMuxer (MuxerOwner& owner);

private:
    Manager();
    void registerFormats (bool inputs, bool outputs);

    std::vector<std::unique_ptr<juce::AudioFormat>> inputFormats, outputFormats;
    std::vector<std::unique_ptr<VideoFormat>> videoFormats;

    JUCE_DECLARE_NON_COPYABLE (Manager)
};

} // namespace transcode
