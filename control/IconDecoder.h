#pragma once

#include <juce_graphics/juce_graphics.h>

namespace control
{

/** Turns the bytes of a picture from a document (PNG, JPEG or GIF) into an image, or a null image for
    anything it cannot read. Pictures come from outside: PNG and JPEG are read through their libraries with
    errors caught here (JUCE's own readers do not survive a damaged file with the system's libraries), and
    a picture larger than kMaxSide on a side is refused before its pixels are decoded. Any thread. */
class IconDecoder
{
public:
    static constexpr int kMaxSide = 2048;

    static juce::Image decode (const void* data, size_t size);
};

} // namespace control
