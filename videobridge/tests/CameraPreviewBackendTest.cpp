/*
 * Checks that installing CameraPreviewBackend connects the settings' camera editor to the capture
 * devices. A fake capture backend supplies the devices and pushes frames, so no real camera is
 * needed. It is declared before the installed back end in both tests and so outlives it. The
 * second test follows a frame from the fake device to the viewer inside the preview, then checks
 * that destroying the preview closes the stream.
 */
#include "videobridge/CameraPreviewBackend.h"

#include "settings/CameraPreviewEditorComponent.h"
#include "settings/CameraPropertyEditor.h"
#include "settings/PropertyValue.h"
#include "video/sources/CameraDevice.h"

#include "foundation/tests/support/TestSupport.h"
#include "video/tests/support/FakeCaptureBackend.h"

#include <gtest/gtest.h>

#include <memory>

namespace camera_preview_backend_test
{

using torvane_engine_video::CameraPreviewBackend;

/** The back end installed for a scope, and removed at its end however the test leaves it. */
struct InstalledBackend
{
    InstalledBackend() { CameraPreviewBackend::install(); }
    ~InstalledBackend() { CameraPreviewBackend::uninstall(); }
};

TEST (CameraPreviewBackend, OnceInstalledTheSettingsListTheCaptureDevicesAndAfterwardsNone)
{
    video_testing::FakeCaptureBackend capture ({{"Cam A"}});
    {
        const InstalledBackend installed;
        auto* backend = settings::CameraBackend::getInstalled();
        ASSERT_NE (backend, nullptr);
        EXPECT_EQ (backend->getAvailableDevices(), juce::StringArray ({"Cam A"}));
    }
    EXPECT_EQ (settings::CameraBackend::getInstalled(), nullptr);
}

TEST (CameraPreviewBackend, TheSettingsPreviewShowsTheCaptureDeviceTheValueNames)
{
    video_testing::FakeCaptureBackend capture ({{"Cam A"}, {"Cam B"}});
    const InstalledBackend installed;
    {
        // The value is a zero-based index into the device list, so 1 stands for "Cam B".
        settings::PropertyValue value (1);
        const auto preview = settings::CameraPropertyEditor().createComponent (value);
        EXPECT_EQ (settings::CameraBackend::getInstalled()->getAvailableDevices(),
                   juce::StringArray ({"Cam A", "Cam B"}));

        juce::DocumentWindow window ("Camera", juce::Colours::black, 0, true);
        preview->setSize (400, 300);
        window.setContentNonOwned (preview.get(), true);
        window.setVisible (true);

        // The second device streams, to the preview's picture.
        auto* viewer = dynamic_cast<video::CameraDevice::ViewerComponent*> (
            dynamic_cast<settings::CameraPreviewEditorComponent&> (*preview).getViewer());
        ASSERT_NE (viewer, nullptr);
        // Device 0 has no stream: the preview opens the chosen device and leaves the other closed.
        EXPECT_EQ (capture.getStream (0), nullptr);
        ASSERT_TRUE (capture.pushSolidTo (1, 0, 200, 0));
        // The frame reaches the viewer some time after the push, so the check polls until the
        // pushed green shows.
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                const auto latest = viewer->getLatestFrame();
                return latest.isValid() && latest.getPixelAt (0, 0) == juce::Colour (0, 200, 0);
            }));
        // The window does not own the preview, so it lets go of it before both are destroyed at
        // the end of the block.
        window.clearContentComponent();
    }
    // The preview closed the device with it.
    EXPECT_EQ (capture.getStream (1), nullptr);
}

} // namespace camera_preview_backend_test
