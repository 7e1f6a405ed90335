/*
 * Adapts the video library's capture devices to the camera interface of the settings pages.
 * install hands an instance to the settings side, which then lists and opens cameras through it;
 * an opened device comes back in a wrapper that owns it.
 */
#include "videobridge/CameraPreviewBackend.h"

#include "video/sources/CameraDevice.h"

namespace torvane_engine_video
{

namespace
{
    class PreviewDevice : public settings::CameraBackend::Device
    {
    public:
        // Takes over the device, which must not be null: createViewerComponent uses it untested.
        explicit PreviewDevice (std::unique_ptr<video::CameraDevice> opened) : device (std::move (opened)) {}

        std::unique_ptr<juce::Component> createViewerComponent() override
        {
            return device->createViewerComponent();
        }

    private:
        std::unique_ptr<video::CameraDevice> device;
    };
} // namespace

juce::StringArray CameraPreviewBackend::getAvailableDevices()
{
    return video::CameraDevice::getAvailableDevices();
}

std::unique_ptr<settings::CameraBackend::Device>
CameraPreviewBackend::openDevice (int index, int minWidth, int minHeight, int maxWidth, int maxHeight,
                                  bool highQuality)
{
    auto device =
        video::CameraDevice::openDevice (index, minWidth, minHeight, maxWidth, maxHeight, highQuality);
    // Without this test the caller would get a wrapper that is not null around a missing device.
    if (device == nullptr)
        return nullptr;
    return std::make_unique<PreviewDevice> (std::move (device));
}

void CameraPreviewBackend::install()
{
    settings::CameraBackend::install (std::make_unique<CameraPreviewBackend>());
}

void CameraPreviewBackend::uninstall()
{
    // Null takes the place of the installed back end.
    settings::CameraBackend::install (nullptr);
}

} // namespace torvane_engine_video
