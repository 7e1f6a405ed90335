/*
 * Looks the index up in a fixed table of frame sizes and gives a zero point outside it.
 */
#include "video/recording/RecordingResolution.h"

namespace video
{

juce::Point<int> getRecordingResolution (int index) noexcept
{
    static constexpr int boxes[][2] = {{426, 240},   {640, 360},   {854, 480},  {1280, 720},
                                       {1920, 1080}, {2560, 1440}, {3840, 2160}};

    // Negative indexes fail this test too.
    if (!juce::isPositiveAndBelow (index, (int)std::size (boxes)))
        return {};

    return {boxes[index][0], boxes[index][1]};
}

} // namespace video
