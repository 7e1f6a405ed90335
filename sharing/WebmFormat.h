#pragma once

#include "sharing/VideoFormat.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace transcode
{

/** The transcoder's video destination: a WebM movie of the sound as Ogg Vorbis under a 1920 × 1080 VP9
    slideshow of the slides and their captions, followed by a few seconds of the end card. Each video job
    gets a format of its own, so jobs running at once keep their own slides. The job's thread. */
class WebmFormat : public VideoFormat
{
public:
    WebmFormat();

    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    int getFlags() override { return 0; }
    /** The manager's Ogg Vorbis writer. */
    juce::AudioFormat* getAudioFormat (Manager& manager) override;
    /** Makes the slideshow for the sound's length and muxes the sound into it; true only when the movie
        stands at the video's path. On failure nothing is left there that was not there before. */
    bool createVideo (const juce::File& audioFile, const juce::File& videoFile) override;
    std::unique_ptr<VideoFormat> createForJob() const override;

    /** Draws one slide: the picture fitted into the left third (the whole width without a first line)
        and the caption centred in what is left. */
    static void drawSlide (juce::Image& frame, const juce::Image& picture, const juce::String& text1,
                           const juce::String& text2);
    /** Draws the end card fitted into the whole frame. */
    static void drawEndCard (juce::Image& frame);
    /** The end card, drawn once and kept in JUCE's image cache. */
    static juce::Image getEndCard();
};

} // namespace transcode
