/*
 * Tests the tabbed video settings component and its folding footer against a Video made by the
 * rig. The first test adds settings on three pages and checks which become tabs and how the parts
 * are laid out; the second clicks the footer's button and runs the message loop to follow the row
 * as it opens and closes.
 */
#include "video/engine/VideoSettingsComponent.h"
#include "video/engine/tests/support/VideoTestRig.h"

#include "settings/BoolPropertyEditor.h"
#include "settings/Setting.h"

#include <gtest/gtest.h>

namespace video_pages_test
{

using torvane_engine_video::VersionFooter;
using torvane_engine_video::VideoSettingsComponent;
using video_engine_testing::VideoRig;

/** Adds a check-box setting shown on the page of the "Video" group. */
void addVideoPageSetting (settings::SettingsManager& manager, int id, const juce::String& page)
{
    settings::Setting setting (id);
    // The key is built from the id, so settings added with different ids never share a key.
    setting.declare ("Setting " + juce::String (id), settings::PropertyValue (false), "", "Video",
                     std::make_unique<settings::BoolPropertyEditor> ("", false, false), 20, page);
    manager.addSetting (setting);
}

TEST (VideoPages, OnlyPagesWithRowsBecomeTabsAndTheFooterSitsBelowThem)
{
    VideoRig rig;
    auto& video = rig.make();
    addVideoPageSetting (rig.settings, 0x7f000001, "General");
    addVideoPageSetting (rig.settings, 0x7f000002, "Picture control");
    // The counter-example: this page has a row too, yet it must not add a third tab to the two
    // expected below.
    addVideoPageSetting (rig.settings, 0x7f000003, "Elsewhere");

    const auto made = video.createVideoSettingsComponent();
    // An ASSERT, because the next line dereferences the result of the same cast.
    ASSERT_NE (dynamic_cast<VideoSettingsComponent*> (made.get()), nullptr);
    auto& pages = *dynamic_cast<VideoSettingsComponent*> (made.get());
    auto& tabs = pages.getTabs();
    ASSERT_EQ (tabs.getNumTabs(), 2);
    EXPECT_EQ (tabs.getTabNames(), juce::StringArray ({"General", "Picture control"}));
    EXPECT_EQ (tabs.getTabBackgroundColour (1), juce::Colour (237, 237, 237));

    pages.setSize (600, 500);
    // Of the 500 in height the footer takes the bottom 40, hence y = 460. The tabs start at 30 and
    // get what remains: 500 - 30 - 40 = 430.
    EXPECT_EQ (pages.getFooter().getBounds(), juce::Rectangle<int> (0, 460, 600, 40));
    EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (0, 30, 600, 430));

    const auto image = pages.createComponentSnapshot (pages.getLocalBounds());
    // The point (5, 5) lies in the strip of 30 above the tabs, so this checks the component's own
    // background against the tab colour.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (237, 237, 237));
}

TEST (VideoPages, TheFooterUnfoldsTheFrameRateRowAndFoldsItAgain)
{
    VideoRig rig;
    auto& video = rig.make();
    VersionFooter footer (video);
    footer.setSize (400, 40);
    auto& button = footer.getToggleButton();
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (376, 10, 24, 20));
    EXPECT_EQ (button.getButtonText(), "+");
    EXPECT_EQ (button.getTooltip(), "More infos");
    EXPECT_FALSE (footer.getNameLabel (0).isVisible());
    EXPECT_EQ (footer.getNameLabel (0).getName(), "averageFps");
    EXPECT_EQ (footer.getNameLabel (0).getText(), "Average FPS:");

    // triggerClick posts the click instead of running it at once, so the message loop must turn
    // before the new state can be checked.
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (footer.isExpanded());
    EXPECT_EQ (button.getButtonText(), "-");
    EXPECT_EQ (button.getTooltip(), "Less infos");
    EXPECT_TRUE (footer.isTimerRunning());
    // The interval is only read; the test calls timerCallback itself further down rather than wait
    // a second.
    EXPECT_EQ (footer.getTimerInterval(), 1000);
    auto& name = footer.getNameLabel (0);
    // Text width depends on the font in use, so it is measured. With d = 80 the name is 96 wide,
    // and the value starts at 96 with a width of 281, ending at 377 as it does for any d.
    const int d = name.getFont().getStringWidth ("Average FPS:");
    EXPECT_TRUE (name.isVisible());
    EXPECT_EQ (name.getBounds(), juce::Rectangle<int> (10, 10, d + 16, 20));
    EXPECT_EQ (footer.getValueLabel (0).getBounds(),
               juce::Rectangle<int> (d + 16, 10, 400 - 23 - d - 16, 20));

    // The render thread does not run: the frame rate is 0.
    footer.timerCallback();
    EXPECT_EQ (footer.getValueLabel (0).getText(), "0");

    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (footer.isExpanded());
    EXPECT_EQ (button.getButtonText(), "+");
    EXPECT_EQ (button.getTooltip(), "More infos");
    EXPECT_FALSE (footer.isTimerRunning());
    EXPECT_FALSE (name.isVisible());

    // Too small to show anything.
    footer.setSize (0, 40);
    EXPECT_FALSE (name.isVisible());
}

} // namespace video_pages_test
