#pragma once

#include "sharing/Slide.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>
#include <vector>

namespace transcode
{

class Manager;

/** A video destination of the transcoder: it names the audio format its sound is encoded in first and then
    builds the picture track around that sound. This base makes no video. Its transcoding thread. */
class VideoFormat
{
public:
    /** A format of the name and extensions (with their dots). */
    VideoFormat (const juce::String& name, const juce::StringArray& extensions);
    virtual ~VideoFormat() = default;

    /** 0. */
    virtual int getFlags() { return 0; }
    /** Replaces the slides with a copy. */
    virtual void setSlides (const std::vector<Slide>& newSlides);
    /** Stores the length of the closing card. */
    virtual void setEndCardSeconds (int seconds) { endCardSeconds = seconds; }
    /** An empty text. */
    virtual juce::String getFormatName() { return {}; }
    /** The extensions, with their dots. */
    virtual juce::StringArray getFileExtensions() { return fileExtensions; }
    /** Whether the file's extension (with its dot) is one of this format's, letter case counting. */
    virtual bool canHandleFile (const juce::File& file);
    /** The audio format the sound is encoded in first: none here. */
    virtual juce::AudioFormat* getAudioFormat (Manager& manager);
    /** Makes the video from the encoded sound: nothing here (false). */
    virtual bool createVideo (const juce::File& audioFile, const juce::File& videoFile);

    /** A fresh format of the same kind for one job, which then holds that job's slides; null when this
        kind makes no video. */
    virtual std::unique_ptr<VideoFormat> createForJob() const { return nullptr; }

    const std::vector<Slide>& getSlides() const noexcept { return slides; }
    int getEndCardSeconds() const noexcept { return endCardSeconds; }

    /** The job's stop, asked between the video's frames: true ends createVideo, which then makes nothing. */
    void setStopCheck (std::function<bool()> check) { stopCheck = std::move (check); }
    /** The frames encoded since this format was made. */
    int getFramesEncoded() const noexcept { return framesEncoded; }

protected:
    /** Whether the job asks to stop. */
    bool shouldStop() const { return stopCheck != nullptr && stopCheck(); }

    std::function<bool()> stopCheck;
    int framesEncoded = 0;
    juce::String formatName;
    juce::StringArray fileExtensions;
    std::vector<Slide> slides;
    int endCardSeconds = 10;

    JUCE_DECLARE_NON_COPYABLE (VideoFormat)
};

} // namespace transcode
