/*
 * The base behaviour of a video destination: it matches files by extension and keeps slides, but
 * offers no sound format and makes no video.
 */
#include "sharing/VideoFormat.h"

namespace transcode
{

VideoFormat::VideoFormat (const juce::String& name, const juce::StringArray& extensions)
    : formatName (name), fileExtensions (extensions)
{
}

void VideoFormat::setSlides (const std::vector<Slide>& newSlides)
{
    // Handing back the reference from getSlides changes nothing.
    if (&newSlides != &slides)
        slides = newSlides;
}

bool VideoFormat::canHandleFile (const juce::File& file)
{
    // A format listing ".mp4" does not accept "clip.MP4".
    return fileExtensions.contains (file.getFileExtension(), false);
}

juce::AudioFormat* VideoFormat::getAudioFormat (Manager&)
{
    return nullptr;
}

bool VideoFormat::createVideo (const juce::File&, const juce::File&)
{
    return false;
}

} // namespace transcode
