#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane_program
{

/** Decodes a picture of the skin's resources: a PNG through libpng's own guarded reader, anything else
    through the toolkit's image formats; an invalid image when the bytes are no picture. JUCE's PNG reader
    over the system's libpng does not return from libpng's error handler, so a damaged or cut-short PNG
    would end the process there. Any thread. */
juce::Image decodeSkinPicture (const void* data, size_t size);

} // namespace torvane_program
