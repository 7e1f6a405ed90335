#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** The cameras the settings pages can preview. The settings library cannot reach the video library, which
    lies above it: the program installs a back end over its capture devices at start-up. Without one there
    is no camera. Message thread only. */
class CameraBackend
{
public:
    /** A camera opened for preview. */
    class Device
    {
    public:
        virtual ~Device() = default;

        /** A new component showing the camera's live picture, or null when it cannot show one. The device
            must outlive the component. */
        virtual std::unique_ptr<juce::Component> createViewerComponent() = 0;
    };

    virtual ~CameraBackend() = default;

    /** The names of the cameras present, in index order; empty when there is none. */
    virtual juce::StringArray getAvailableDevices() = 0;

    /** Opens the camera at the index with the size limits and the quality flag, or gives null when it
        cannot. */
    virtual std::unique_ptr<Device> openDevice (int index, int minWidth, int minHeight, int maxWidth,
                                                int maxHeight, bool highQuality) = 0;

    /** Makes the back end the process's one, deleting the one before; null leaves none. A device stays
        usable after the back end that opened it is gone. */
    static void install (std::unique_ptr<CameraBackend> backend);

    /** The installed back end, or null. */
    static CameraBackend* getInstalled() noexcept;
};

} // namespace settings
