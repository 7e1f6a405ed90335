#pragma once

#include <juce_graphics/juce_graphics.h>

namespace transcode
{

/** One picture of a slideshow video with its two caption lines, shown from its start on. Plain value. */
struct Slide
{
    juce::String text1, text2;
    int startMs = 0;
    juce::Image picture;
};

} // namespace transcode
