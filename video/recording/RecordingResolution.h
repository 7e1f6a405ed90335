#pragma once

#include <juce_graphics/juce_graphics.h>

namespace video
{

/** The box a recording of the index is fitted into: 0 → 426 × 240, 1 → 640 × 360, 2 → 854 × 480,
    3 → 1280 × 720, 4 → 1920 × 1080, 5 → 2560 × 1440, 6 → 3840 × 2160; any other index 0 × 0. Any thread. */
juce::Point<int> getRecordingResolution (int index) noexcept;

} // namespace video
