/*
 * Builds the pages on which video and recording are set up and checks what they show and what they
 * write back. Settings are declared on a settings manager, each with a group, a page and an
 * editor; pages are made from those records, and an edit on a page goes to the manager's live
 * value, just as a change made there reaches the page. The layout checks expect exact rectangles
 * for a fixed size. Clicks and setting changes may take effect only once messages have run, so the
 * tests run the message loop or wait before they look.
 */
#include "videobridge/AudioAndVideoRecordSettingsComponent.h"
#include "videobridge/VideoSettingsComponent.h"
#include "videobridge/tests/support/VideoTestRig.h"

#include "settings/BoolPropertyEditor.h"
#include "settings/DoublePropertyEditor.h"
#include "settings/ListPropertyEditor.h"
#include "settings/ListPropertyEditorComponent.h"
#include "settings/PlaneTransformEditorComponent.h"
#include "settings/PlaneTransformPropertyEditor.h"
#include "settings/PropertyPage.h"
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
    // This one is in the Video group too, yet no tab appears for its page: a setting that names a
    // new page does not create a tab for it.
    addVideoPageSetting (rig.settings, 0x7f000003, "Elsewhere");

    const auto made = video.createVideoSettingsComponent();
    ASSERT_NE (dynamic_cast<VideoSettingsComponent*> (made.get()), nullptr);
    auto& pages = *dynamic_cast<VideoSettingsComponent*> (made.get());
    auto& tabs = pages.getTabs();
    ASSERT_EQ (tabs.getNumTabs(), 2);
    EXPECT_EQ (tabs.getTabNames(), juce::StringArray ({"General", "Picture control"}));
    EXPECT_EQ (tabs.getTabBackgroundColour (1), juce::Colour (237, 237, 237));

    pages.setSize (600, 500);
    // The footer takes the bottom 40 of 500 pixels, so it starts at 460; the tabs run from 30 to
    // 460, which is 430 high.
    EXPECT_EQ (pages.getFooter().getBounds(), juce::Rectangle<int> (0, 460, 600, 40));
    EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (0, 30, 600, 430));

    const auto image = pages.createComponentSnapshot (pages.getLocalBounds());
    // This point lies above the tabs, which start at y = 30, so it shows the page's own background
    // and not a tab's.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (237, 237, 237));
}

TEST (VideoPages, TheFooterUnfoldsTheFrameRateRowAndFoldsItAgain)
{
    VideoRig rig;
    auto& video = rig.make();
    VersionFooter footer (video);
    footer.setSize (400, 40);
    auto& button = footer.getToggleButton();
    // Flush with the right edge, 400 - 24 = 376, and centred in the height, (40 - 20) / 2 = 10.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (376, 10, 24, 20));
    EXPECT_EQ (button.getButtonText(), "+");
    EXPECT_EQ (button.getTooltip(), "More infos");
    EXPECT_FALSE (footer.getNameLabel (0).isVisible());
    EXPECT_EQ (footer.getNameLabel (0).getName(), "averageFps");
    EXPECT_EQ (footer.getNameLabel (0).getText(), "Average FPS:");

    button.triggerClick();
    // triggerClick posts a message instead of calling the handler, so the state changes only after
    // the message loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (footer.isExpanded());
    EXPECT_EQ (button.getButtonText(), "-");
    EXPECT_EQ (button.getTooltip(), "Less infos");
    EXPECT_TRUE (footer.isTimerRunning());
    EXPECT_EQ (footer.getTimerInterval(), 1000);
    auto& name = footer.getNameLabel (0);
    // Measured in the label's own font, so the expected bounds hold whatever font the machine
    // supplies.
    const int d = name.getFont().getStringWidth ("Average FPS:");
    EXPECT_TRUE (name.isVisible());
    EXPECT_EQ (name.getBounds(), juce::Rectangle<int> (10, 10, d + 16, 20));
    // The value starts d + 16 from the left and fills the rest up to 377, which is 400 - 23. With
    // d = 80 it starts at 96 and is 281 wide.
    EXPECT_EQ (footer.getValueLabel (0).getBounds(),
               juce::Rectangle<int> (d + 16, 10, 400 - 23 - d - 16, 20));

    // The render thread does not run: the frame rate is 0.
    footer.timerCallback();
    // Calling the timer's function by hand saves waiting a second for its tick.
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

namespace video_record_page_test
{

using torvane_engine_video::AudioAndVideoRecordSettingsComponent;
using torvane_engine_video::VideoSettings;
using video_engine_testing::VideoRig;

juce::ComboBox& recordPageComboBox (juce::Component& list)
{
    // The cast is to a reference, so a list of another type throws std::bad_cast and fails the
    // test instead of handing on a null pointer.
    return dynamic_cast<settings::ListPropertyEditorComponent&> (list).getComboBox();
}

TEST (VideoRecordPage, TheVideoRowSitsAboveTheFormatRowAndWritesRecordVideoOutput)
{
    VideoRig rig;
    auto& video = rig.make();
    rig.set (VideoSettings::kRecordVideoOutput, settings::PropertyValue (2));

    const auto made = video.createRecordSettingsComponent();
    auto* page = dynamic_cast<AudioAndVideoRecordSettingsComponent*> (made.get());
    ASSERT_NE (page, nullptr);
    page->setSize (600, 300);

    auto& box = recordPageComboBox (page->getVideoQualityList());
    juce::StringArray entries;
    for (int i = 0; i < box.getNumItems(); ++i)
        entries.add (box.getItemText (i));
    // The order of the entries matters: the setting stores the index, so 0 is Disabled and 5 is
    // 1080p. A new entry in between would change the meaning of stored values.
    EXPECT_EQ (entries, juce::StringArray ({"Disabled", "Very Low-quality (240p)", "Low quality (360p)",
                                            "Medium quality (480p)", "High quality (720p)",
                                            "Very High quality (1080p)"}));
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    EXPECT_EQ (page->getVideoLabel().getText(), "Record video output:");
    EXPECT_EQ (page->getVideoLabel().getTooltip(), "Record video output:");

    using R = juce::Rectangle<int>;
    // Rows are 38 pixels apart, at 25, 63, 101, 139 and 177. The lists sit 4 pixels above their
    // labels, while the folder chooser and the slider start level with theirs. Two columns of 290
    // fill the width between margins of 10, and the notice spans both, 580.
    EXPECT_EQ (page->getFolderLabel().getBounds(), R (10, 25, 290, 20));
    EXPECT_EQ (page->getFolderChooser().getBounds(), R (300, 25, 290, 18));
    EXPECT_EQ (page->getVideoLabel().getBounds(), R (10, 63, 290, 20));
    EXPECT_EQ (page->getVideoQualityList().getBounds(), R (300, 59, 290, 20));
    EXPECT_EQ (page->getFormatLabel().getBounds(), R (10, 101, 290, 20));
    EXPECT_EQ (page->getFormatList().getBounds(), R (300, 97, 290, 20));
    EXPECT_EQ (page->getQualityLabel().getBounds(), R (10, 139, 290, 20));
    EXPECT_EQ (page->getQualitySlider().getBounds(), R (300, 139, 290, 18));
    EXPECT_EQ (page->getNoticeLabel().getBounds(), R (10, 177, 580, 30)) << "a row of its own";
    for (auto* row : std::initializer_list<juce::Component*>{
             &page->getVideoLabel(), &page->getVideoQualityList(), &page->getFormatLabel(),
             &page->getFormatList(), &page->getQualityLabel(), &page->getQualitySlider()})
        EXPECT_FALSE (row->getBounds().intersects (page->getNoticeLabel().getBounds())) << row->getName();

    // Starting from 2, each index differs from the one before, so each is a real change; a combo
    // box stays silent when the same selection is set again. The last one, 3, leaves recording on
    // for the checks that follow.
    for (int index : {5, 0, 3})
    {
        SCOPED_TRACE (index);
        // The synchronous notification reaches the list's listeners before the call returns, but
        // the setting may follow later, hence the wait.
        box.setSelectedItemIndex (index, juce::sendNotificationSync);
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return rig.get (VideoSettings::kRecordVideoOutput).getInt() == index; }));
    }

    // Video recording on holds the audio format: the page forces it and shows its notice until it is off.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return page->getNoticeLabel().isVisible(); }));
    // Compared with the setting that holds the forced format, not with a fixed number, so the
    // check still holds if another format is forced.
    EXPECT_EQ (rig.get (VideoSettings::kRecAudioFormat).getInt(),
               rig.get (VideoSettings::kRecAudioFormatIsForcedTo).getInt());
    box.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !page->getNoticeLabel().isVisible(); }));

    // The page edits the live values: a change made elsewhere shows in the list.
    rig.set (VideoSettings::kRecordVideoOutput, settings::PropertyValue (4));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return box.getSelectedItemIndex() == 4; }));
}

TEST (VideoRecordPage, WithoutSettingsThereIsNoRecordPage)
{
    video_engine_testing::VideoSessionDouble session;
    // The last argument is the settings manager. With none there is nothing to edit, and the
    // caller gets null instead of an empty page.
    torvane_engine_video::Video video (nullptr, session, nullptr);
    EXPECT_EQ (video.createRecordSettingsComponent(), nullptr);
}

/** Where the declared video settings appear: each id with its page and editor, or hidden. */
TEST (VideoSettingsPages, TheVideoSettingsAreRowsOfTheirPagesBehindTheirFeatures)
{
    struct Row
    {
        int id;
        const char* page;
        const char* label;
        int height;
    };
    const Row rows[] = {
        {VideoSettings::kVideoOutputRatioMode, "General", "Select video output ratio mode", 20},
        {VideoSettings::kGeneratorResolution, "General", "Select generator resolution", 20},
        {VideoSettings::kScreenSharingOutput, "General", "Syphon output", 20},
        {VideoSettings::kVideoPerspective, "Picture control", "Perspective editor", 200},
        {VideoSettings::kVideoOutputHue, "Picture control", "Video output hue", 20},
        {VideoSettings::kVideoOutputContrast, "Picture control", "Video output contrast", 20},
        {VideoSettings::kVideoOutputBrightness, "Picture control", "Video output brightness", 20},
        {VideoSettings::kVideoOutputSaturation, "Picture control", "Video output saturation", 20},
    };

    testing_support::TempDirectory folder;
    settings::SettingsManager manager;
    ProductFeatures features;
    // Both switches are set before declare, which takes them into account when it decides what
    // becomes a row and what stays hidden.
    features.selkirt = true;
    features.videoScreenSharing = true;
    VideoSettings::declare (manager, folder.getFolder(), features);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        const auto setting = manager.getSetting (row.id);
        EXPECT_FALSE (setting.isHidden());
        EXPECT_EQ (setting.getGroup(), "Video");
        EXPECT_EQ (setting.getSection(), row.page);
        EXPECT_EQ (setting.getDescription(), row.label);
        EXPECT_EQ (setting.getRowHeight(), row.height);
        EXPECT_NE (setting.getEditor(), nullptr);
    }

    // Copies of the records: their editors live as long as they do.
    const auto ratio = manager.getSetting (VideoSettings::kVideoOutputRatioMode);
    const auto resolution = manager.getSetting (VideoSettings::kGeneratorResolution);
    const auto sharing = manager.getSetting (VideoSettings::kScreenSharingOutput);
    const auto perspective = manager.getSetting (VideoSettings::kVideoPerspective);
    const auto hueSetting = manager.getSetting (VideoSettings::kVideoOutputHue);
    const auto* ratioList = dynamic_cast<const settings::ListPropertyEditor*> (ratio.getEditor());
    ASSERT_NE (ratioList, nullptr);
    EXPECT_EQ (ratioList->getChoices(), juce::StringArray ({"Preserve", "Crop", "Stretch"}));
    const auto* resolutionList = dynamic_cast<const settings::ListPropertyEditor*> (resolution.getEditor());
    ASSERT_NE (resolutionList, nullptr);
    EXPECT_EQ (resolutionList->getChoices(), VideoSettings::getGeneratorResolutionNames());
    EXPECT_NE (dynamic_cast<const settings::BoolPropertyEditor*> (sharing.getEditor()), nullptr);
    EXPECT_NE (dynamic_cast<const settings::PlaneTransformPropertyEditor*> (perspective.getEditor()),
               nullptr);
    const auto* hue = dynamic_cast<const settings::DoublePropertyEditor*> (hueSetting.getEditor());
    ASSERT_NE (hue, nullptr);
    EXPECT_EQ (hue->getMinimum(), 0.0);
    EXPECT_EQ (hue->getMaximum(), 1.0);
    // This is the float 0.0001 widened to double. EXPECT_EQ compares exactly, so the plain double
    // 0.0001 would not match.
    EXPECT_EQ (hue->getInterval(), 9.999999747378752e-05);

    // The record settings stay internal, keys and defaults as they were.
    for (int id : {VideoSettings::kRecBasePath, VideoSettings::kRecordVideoOutput,
                   VideoSettings::kVideoOutputIsFullscreen})
        EXPECT_TRUE (manager.getSetting (id).isHidden()) << id;
    EXPECT_EQ (manager.getSetting (VideoSettings::kVideoPerspective).getName(), "---Video Perspective--- ");
    EXPECT_EQ (manager.getDefaultValue (VideoSettings::kVideoOutputRatioMode).getInt(), 1);
    EXPECT_EQ (manager.getDefaultValue (VideoSettings::kVideoOutputSaturation).getDouble(), 0.5);

    // The real pages: both tabs with their rows.
    auto general =
        manager.createPropertyPage ("Video", std::make_unique<settings::PropertyPage>(), "General");
    auto picture =
        manager.createPropertyPage ("Video", std::make_unique<settings::PropertyPage>(), "Picture control");
    // Three and five are the rows of the table above, so nothing else that declare adds may show
    // up on these pages.
    EXPECT_EQ (general->getNumProperties(), 3);
    EXPECT_EQ (picture->getNumProperties(), 5);

    // Without the features those rows are internal settings.
    settings::SettingsManager plain;
    VideoSettings::declare (plain, folder.getFolder(), ProductFeatures());
    // The expected flag depends on the id: the three picture settings are hidden with default
    // features, but kScreenSharingOutput is expected to stay visible.
    for (int id : {VideoSettings::kScreenSharingOutput, VideoSettings::kVideoPerspective,
                   VideoSettings::kVideoOutputHue, VideoSettings::kVideoOutputSaturation})
        EXPECT_EQ (plain.getSetting (id).isHidden(), id != VideoSettings::kScreenSharingOutput) << id;
    auto plainPicture =
        plain.createPropertyPage ("Video", std::make_unique<settings::PropertyPage>(), "Picture control");
    EXPECT_EQ (plainPicture->getNumProperties(), 0);
}

TEST (VideoSettingsPages, ThePictureControlPageEditsThePerspectiveInItsTallRow)
{
    testing_support::TempDirectory folder;
    settings::SettingsManager manager;
    ProductFeatures features;
    features.selkirt = true;
    // Without the selkirt feature the perspective setting would stay hidden and the page would
    // have no editor to find.
    VideoSettings::declare (manager, folder.getFolder(), features);
    // Four corners, each as x,y, separated by semicolons. The second lies outside the unit square,
    // at 1.1,-0.1, so that a reset can be told from the start.
    manager.getValue (VideoSettings::kVideoPerspective).setString ("0,0;1.1,-0.1;1,1;0,1");

    auto picture =
        manager.createPropertyPage ("Video", std::make_unique<settings::PropertyPage>(), "Picture control");
    picture->setSize (660, 520);
    settings::PlaneTransformEditorComponent* editor = nullptr;
    for (auto* child : picture->getChildren())
        if (auto* found = dynamic_cast<settings::PlaneTransformEditorComponent*> (child))
            editor = found;
    ASSERT_NE (editor, nullptr);

    // Its row is the page's width and 200 pixels high: the editor keeps its proportions inside it.
    EXPECT_EQ (editor->getHeight(), 200);
    EXPECT_EQ (editor->getWidth(), 360);
    // The numbers fit a unit square a third of the editor's size, 120 by 66.7, in its middle: x =
    // 120 + 1.1 x 120 = 252 and y = 66.7 - 0.1 x 66.7 = 60.
    EXPECT_EQ (editor->getDragger (1).getBounds().getCentre(), juce::Point<int> (252, 60));

    // It edits the setting's live value.
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at{180.0f, 10.0f};
    // The event is built by hand: editor is both the component and the origin, so the point is in
    // its own coordinates; 2 is the click count, and false says that the mouse was not dragged.
    editor->mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                                juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor,
                                                editor, now, at, now, 2, false));
    // The double click puts all corners back to the unit square, and the manager has the result at
    // once, with no step to apply it.
    EXPECT_EQ (manager.getValue (VideoSettings::kVideoPerspective).getString(), "0,0;1,0;1,1;0,1");
}

} // namespace video_record_page_test
