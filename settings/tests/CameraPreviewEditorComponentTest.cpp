/*
 * Tests the camera preview against a fake back end that writes each opening, closing, picture
 * creation and picture deletion to one shared log. The fixture owns that log, the edited value and
 * a window with a page; a test builds the preview with or without showing it, acts on it, then
 * takes the log and compares the exact order. Taking the log empties it, so each comparison covers
 * what happened since the previous one. The order matters because a picture must go before its
 * camera closes.
 */
#include "settings/CameraBackend.h"
#include "settings/CameraPreviewEditorComponent.h"
#include "settings/CameraPropertyEditor.h"
#include "settings/PropertyValue.h"
#include "settings/tests/support/EditorComponentSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace camera_preview_test
{
using settings::CameraBackend;
using settings::CameraPreviewEditorComponent;
using settings::PropertyValue;

/** What the fake cameras are, and everything done to them, in order. */
struct Cameras
{
    // Read again on each query, so a test can change the cameras while the back end stays
    // installed.
    juce::StringArray names;
    bool openFails = false;
    std::vector<std::string> events;
};

class FakeDevice : public CameraBackend::Device
{
public:
    FakeDevice (Cameras& c, int i) : cameras (c), index (std::to_string (i)) {}
    // Logging from the destructor shows exactly when the preview lets go of the camera.
    ~FakeDevice() override { cameras.events.push_back ("close " + index); }

    std::unique_ptr<juce::Component> createViewerComponent() override
    {
        cameras.events.push_back ("viewer " + index);
        return std::make_unique<Viewer> (cameras, index);
    }

private:
    // Keeps its own index and a reference to the log rather than to the device, so a picture
    // deleted after its camera would show up as a wrong order in the log.
    struct Viewer : juce::Component
    {
        Viewer (Cameras& c, const std::string& i) : cameras (c), index (i) {}
        ~Viewer() override { cameras.events.push_back ("delete viewer " + index); }
        Cameras& cameras;
        std::string index;
    };

    Cameras& cameras;
    std::string index;
};

class FakeBackend : public CameraBackend
{
public:
    explicit FakeBackend (Cameras& c) : cameras (c) {}

    juce::StringArray getAvailableDevices() override { return cameras.names; }

    std::unique_ptr<Device> openDevice (int index, int minWidth, int minHeight, int maxWidth, int maxHeight,
                                        bool highQuality) override
    {
        // Logged before the failure check, so an attempt that fails is visible too.
        cameras.events.push_back ("open " + std::to_string (index) + " " + std::to_string (minWidth) + "x" +
                                  std::to_string (minHeight) + " to " + std::to_string (maxWidth) + "x" +
                                  std::to_string (maxHeight) + (highQuality ? " high" : " low"));
        if (cameras.openFails)
            return nullptr;
        return std::make_unique<FakeDevice> (cameras, index);
    }

private:
    Cameras& cameras;
};

/** A shown window whose page holds the preview of the value, 400 x 300. The fake back end is installed
    for the test's length; a test that wants none removes it. */
class CameraPreview : public ::testing::Test
{
protected:
    // Declared first and so destroyed last: devices and pictures still write to the log while they
    // are being destroyed.
    Cameras cameras{{"Front", "Back"}};
    PropertyValue value{0};
    juce::DocumentWindow window{"Camera", juce::Colours::black, 0, true};
    juce::Component page;
    std::unique_ptr<CameraPreviewEditorComponent> preview;

    CameraPreview() { CameraBackend::install (std::make_unique<FakeBackend> (cameras)); }

    // The window does not own the page, so it is detached first. The preview then closes its
    // camera while the fake back end is still installed.
    ~CameraPreview() override
    {
        window.clearContentComponent();
        preview.reset();
        CameraBackend::install (nullptr);
    }

    // Leaves the preview without a parent, so it opens a camera but is not showing.
    void create()
    {
        preview = editor_test_support::create<CameraPreviewEditorComponent> (settings::CameraPropertyEditor(),
                                                                             value);
        ASSERT_NE (preview, nullptr);
    }

    void createShown()
    {
        create();
        page.setSize (400, 300);
        page.addAndMakeVisible (*preview);
        preview->setBounds (page.getLocalBounds());
        window.setContentNonOwned (&page, true);
        window.setVisible (true);
        // Showing needs the preview and its parents up to the window to be visible, which is the
        // condition the picture depends on.
        ASSERT_TRUE (preview->isShowing());
    }

    std::vector<std::string> takeEvents() { return std::exchange (cameras.events, {}); }
};

using Events = std::vector<std::string>;

// Keeping the low eight bits maps 257 (0x101) to 1, and both 511 (0x1ff) and -1 (all bits set) to
// 255. The fake opens index 255 although it lists two cameras, so the test sees the number as
// requested.
TEST_F (CameraPreview, OpensTheCameraOfTheValuesLowEightBitsWithThePreviewSizeLimitsInHighQuality)
{
    const struct
    {
        int value;
        const char* opened;
    } cases[] = {{0, "open 0 128x64 to 1024x768 high"},
                 {1, "open 1 128x64 to 1024x768 high"},
                 {257, "open 1 128x64 to 1024x768 high"},
                 {511, "open 255 128x64 to 1024x768 high"},
                 {-1, "open 255 128x64 to 1024x768 high"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Set while no preview exists, so the one opening logged comes from the construction.
        value.setInt (c.value);
        create();
        EXPECT_EQ (takeEvents(), Events{c.opened});
        EXPECT_NE (preview->getCamera(), nullptr);
        EXPECT_EQ (preview->getViewer(), nullptr); // not showing yet
        // The size the component has before any parent lays it out.
        EXPECT_EQ (preview->getBounds(), juce::Rectangle<int> (0, 0, 16, 11));
        preview.reset();
        EXPECT_EQ (takeEvents(), Events{"close " + std::to_string (c.value & 0xff)});
    }
}

// Each case starts without a usable camera for a different reason, then makes cameras available
// and changes the value. The change is the trigger: installing a back end alone is not expected to
// open anything.
TEST_F (CameraPreview, WithoutACameraNothingIsOpenedOrShownAndALaterChangeOfTheValueTriesAgain)
{
    const struct
    {
        const char* name;
        bool installed;
        juce::StringArray names;
        bool openFails;
        Events opened; // by the construction, then by the change to 1
    } cases[] = {
        {"no back end", false, {"Front"}, false, {}},
        {"no camera", true, {}, false, {}},
        {"a camera that cannot open", true, {"Front"}, true, {"open 0 128x64 to 1024x768 high"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The fixture has already installed a back end, so this case has to remove it.
        if (!c.installed)
            CameraBackend::install (nullptr);
        cameras.names = c.names;
        cameras.openFails = c.openFails;
        // The previous case left the value at 1. Going back to 0 makes the later step to 1 a real
        // change.
        value.setInt (0);
        createShown();
        EXPECT_EQ (takeEvents(), c.opened);
        EXPECT_EQ (preview->getCamera(), nullptr);
        EXPECT_EQ (preview->getViewer(), nullptr);
        EXPECT_EQ (preview->getNumChildComponents(), 2); // the hidden buttons only

        CameraBackend::install (std::make_unique<FakeBackend> (cameras));
        cameras.names = {"Front", "Back"};
        cameras.openFails = false;
        value.setInt (1);
        // The preview is already showing, so the picture follows the opening at once.
        EXPECT_EQ (takeEvents(), (Events{"open 1 128x64 to 1024x768 high", "viewer 1"}));
        EXPECT_NE (preview->getViewer(), nullptr);

        // The next case uses the same page and window again, so this preview must leave them
        // first. Its closing events are dropped to give that case an empty log.
        window.clearContentComponent();
        preview.reset();
        takeEvents();
    }
}

TEST_F (CameraPreview, ThePictureExistsOnlyWhileThePreviewIsShowing)
{
    createShown();
    EXPECT_EQ (takeEvents(), (Events{"open 0 128x64 to 1024x768 high", "viewer 0"}));
    ASSERT_NE (preview->getViewer(), nullptr);
    EXPECT_EQ (preview->getViewer()->getParentComponent(), preview.get());
    EXPECT_TRUE (preview->getViewer()->isVisible());

    const struct
    {
        const char* name;
        juce::Component* component;
    } hidden[] = {{"the page", &page}, {"the preview", preview.get()}, {"the window", &window}};

    // Hiding any level of the chain, from the preview itself to the window, must delete the
    // picture, and showing it again must create a new one. No "open" or "close" may appear in
    // between.
    for (const auto& [name, component] : hidden)
    {
        SCOPED_TRACE (name);
        component->setVisible (false);
        EXPECT_EQ (preview->getViewer(), nullptr);
        EXPECT_EQ (takeEvents(), Events{"delete viewer 0"});

        component->setVisible (true);
        ASSERT_NE (preview->getViewer(), nullptr);
        EXPECT_EQ (takeEvents(), Events{"viewer 0"});
    }

    // Taken off the page, then put back.
    page.removeChildComponent (preview.get());
    EXPECT_EQ (preview->getViewer(), nullptr);
    // addChildComponent does not change visibility; the preview kept its visible flag, so being
    // back on a showing page is enough.
    page.addChildComponent (*preview);
    EXPECT_NE (preview->getViewer(), nullptr);
    EXPECT_EQ (takeEvents(), (Events{"delete viewer 0", "viewer 0"}));

    // The camera stays open throughout, and goes after its picture.
    window.clearContentComponent();
    preview.reset();
    EXPECT_EQ (takeEvents(), (Events{"delete viewer 0", "close 0"}));
}

TEST_F (CameraPreview, ThePictureFillsTheWidthAndAllButTheBottomFortyPixelsBesideTheHiddenButtons)
{
    createShown();
    ASSERT_NE (preview->getViewer(), nullptr);
    // 300 - 40 = 260 high at the full width of 400; after the resize below, 100 - 40 = 60.
    EXPECT_EQ (preview->getViewer()->getBounds(), juce::Rectangle<int> (0, 0, 400, 260));

    preview->setSize (200, 100);
    EXPECT_EQ (preview->getViewer()->getBounds(), juce::Rectangle<int> (0, 0, 200, 60));

    for (auto* button : {&preview->getSetupButton(), &preview->getPropertiesButton()})
    {
        // The hidden buttons stay children of the preview, which is why two children are counted
        // when there is no picture.
        EXPECT_EQ (button->getParentComponent(), preview.get());
        EXPECT_FALSE (button->isVisible());
    }
    EXPECT_EQ (preview->getSetupButton().getButtonText(), "Setup");
    EXPECT_EQ (preview->getPropertiesButton().getButtonText(), "Properties");
}

TEST_F (CameraPreview, AChangeOfTheValueClosesTheCameraAndShowsTheNewOne)
{
    createShown();
    takeEvents();

    value.setInt (1);
    // The old camera is closed before the new one is opened, so the two are not held at the same
    // time.
    EXPECT_EQ (takeEvents(),
               (Events{"delete viewer 0", "close 0", "open 1 128x64 to 1024x768 high", "viewer 1"}));
    ASSERT_NE (preview->getViewer(), nullptr);
    // The new picture must be laid out without a resize of the preview.
    EXPECT_EQ (preview->getViewer()->getBounds(), juce::Rectangle<int> (0, 0, 400, 260));

    // While hidden, the new camera is opened but shows nothing until the preview is shown again.
    preview->setVisible (false);
    // Drops the "delete viewer 1" caused by hiding, leaving just the events of the value change.
    takeEvents();
    value.setInt (0);
    EXPECT_EQ (takeEvents(), (Events{"close 1", "open 0 128x64 to 1024x768 high"}));
    EXPECT_EQ (preview->getViewer(), nullptr);
    preview->setVisible (true);
    // The camera was opened while hidden, so showing adds the picture without opening it again.
    EXPECT_EQ (takeEvents(), Events{"viewer 0"});
}

} // namespace camera_preview_test
