#pragma once

#include <utility>

namespace video
{

/** The output and recording frame size at a preset index (426 x 240 up to 3840 x 2160); 0 x 0 for any
    other index. Any thread. */
std::pair<int, int> videoSizePreset (int index) noexcept;

/** The camera capture frame size at a preset index (320 x 240 up to 1920 x 1080); 0 x 0 for any other
    index. Any thread. */
std::pair<int, int> captureSizePreset (int index) noexcept;

} // namespace video
