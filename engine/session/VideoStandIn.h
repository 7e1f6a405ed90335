#pragma once

#include "engine/session/Video.h"

#include "control/Controlled.h"

namespace torvane_engine
{

class DeviceMapper;

/** The video object of the video edition while no video library installed its factory: it holds the
    video family's address (35, 1) "Video" in the mapper, has no controls and makes no pictures. */
class VideoStandIn : public Video, public control::Controlled
{
public:
    /** The family and device of the engine video object. */
    static constexpr uint32_t kFamily = 35;
    static constexpr uint32_t kDevice = 1;

    /** Registers under (35, 1) with the control centre (when there is one) and the mapper. Message
        thread. */
    explicit VideoStandIn (DeviceMapper& deviceMapper);

    /** A null image: the stand-in renders nothing. Any thread. */
    juce::Image extractImage (const juce::File& file, double position) override;
};

} // namespace torvane_engine
