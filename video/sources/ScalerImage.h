#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace video
{

/** Bytes libswscale may write past the end of a tightly packed BGRA picture: it writes rows in wide steps,
    up to 56 bytes past the last one for some widths (24 for 426 pixels). */
constexpr std::size_t scalerSpareBytes = 64;

/** An ARGB image laid out as JUCE's own (rows of 4 × width bytes one after the other, the same size, stride
    and bytes) with scalerSpareBytes after its last row, so that the scaler can convert straight into it.
    Not cleared. */
juce::Image makeScalerImage (int width, int height);

/** Whether the image is one made by makeScalerImage (the spare bytes follow its pixels). */
bool hasScalerSpare (const juce::Image& image);

} // namespace video
