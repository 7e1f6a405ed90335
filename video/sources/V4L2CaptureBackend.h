#pragma once

#include "video/sources/CaptureBackend.h"

namespace video
{

/** Captures through the kernel's V4L2 interface: /dev/video* nodes that offer video capture, streamed with
    memory-mapped buffers at the smallest size of at least 160 x 120 the device offers. */
class V4L2CaptureBackend : public CaptureBackend
{
public:
    /** The capture nodes under /dev in number order, named by their card. Any thread. */
    juce::StringArray listDevices() override;

    std::unique_ptr<CaptureStream> openStream (int index, juce::String& error) override;

    /** The capture node paths matching listDevices, index for index. Any thread. */
    static juce::StringArray findCaptureNodes (juce::StringArray* names = nullptr);
};

} // namespace video
