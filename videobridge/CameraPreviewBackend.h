#pragma once

#include "settings/CameraBackend.h"

namespace torvane_engine_video
{

/** The settings pages' cameras: the video library's capture devices. Message thread only. */
class CameraPreviewBackend : public settings::CameraBackend
{
public:
    /** The capture devices present. */
    juce::StringArray getAvailableDevices() override;

    /** The capture device at the index, null when there is none there. */
    std::unique_ptr<Device> openDevice (int index, int minWidth, int minHeight, int maxWidth, int maxHeight,
                                        bool highQuality) override;

    /** Makes this the settings' camera back end. Start-up, before any settings page exists. */
    static void install();

    /** Leaves the settings without cameras. Shut-down, after the settings pages are gone. */
    static void uninstall();
};

} // namespace torvane_engine_video
