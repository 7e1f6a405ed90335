#pragma once

#include <juce_graphics/juce_graphics.h>

namespace video
{

/** The process-wide sizes the render options set: the resolution generator sources draw at (1280 x 720 until
    set) and the largest size a camera is opened with. 0 x 0 means not limited. */
class VideoResolution
{
public:
    VideoResolution() = delete;

    /** Sets the generator resolution from its mode (0 to 6; any other mode gives 0 x 0). Any thread. */
    static void setGeneratorResolutionMode (int mode) noexcept;

    /** Sets the generator resolution itself (1280 x 720 at first). Any thread. */
    static void setGeneratorResolution (int width, int height) noexcept;

    /** Sets the camera capture size from its mode (0 to 4; any other mode gives 0 x 0). Any thread. */
    static void setCaptureMode (int mode) noexcept;

    /** The generator resolution. Any thread. */
    static juce::Point<int> getGeneratorResolution() noexcept;

    /** The largest camera capture size. Any thread. */
    static juce::Point<int> getCaptureSize() noexcept;
};

} // namespace video
