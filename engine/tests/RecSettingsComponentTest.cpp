/*
 * Drives the recording settings page with a settings manager and a recorder that belong to the
 * test. Changes come in three ways: through the page's own controls, through values set in the
 * manager, and through recorder notifications. The tests then look at what the page shows, what
 * the settings hold and what format the recorder has. Some effects are there as soon as the call
 * returns and are checked directly, while others arrive through the message thread and are waited
 * for. The process-wide recorder is deleted before the rig makes its own.
 */
#include "engine/settings/RecSettingsComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include "audio/Recorder.h"
#include "settings/ListPropertyEditorComponent.h"
#include "settings/PropertyValue.h"
#include "settings/Setting.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace rec_settings_test
{

using Page = torvane_engine::RecSettingsComponent;

/** The recording settings as the engine declares them, in a manager of the test's own. */
struct RecPageRig
{
    RecPageRig()
    {
        // Every setting the page uses is declared with its starting value before make() asks the
        // manager for it. A test that needs another start sets the value before it makes a page.
        const auto add = [this] (int id, const char* key, const settings::PropertyValue& value)
        {
            settings::Setting setting (id);
            setting.declare (key, value);
            manager.addSetting (setting);
        };
        add (Page::kRecBasePathId, "recBasePath",
             settings::PropertyValue (folder.file ("Recordings").getFullPathName()));
        add (Page::kRecAudioFormatIsEnabledToUserId, "recAudioFormatIsEnabledToUser",
             settings::PropertyValue (true));
        // While the forced format is -1 the pages below keep the format of the setting.
        add (Page::kRecAudioFormatIsForcedToId, "recAudioFormatIsForcedTo", settings::PropertyValue (-1));
        add (Page::kRecAudioFormatId, "recAudioFormat", settings::PropertyValue (1));
        add (Page::kRecQualityId, "recQuality", settings::PropertyValue (3));
        add (Page::kRecAutoStartId, "recAutoStart", settings::PropertyValue (false));
    }

    std::unique_ptr<Page> make()
    {
        // The page works on the rig's manager and recorder, so it must not outlive the rig. The
        // tests declare it after the rig, which destroys it first.
        return std::make_unique<Page> (manager, recorder, manager.getValue (Page::kRecBasePathId),
                                       manager.getValue (Page::kRecAudioFormatId),
                                       manager.getValue (Page::kRecQualityId),
                                       manager.getValue (Page::kRecAutoStartId));
    }

    // Reads the stored setting and not the recorder, so that a test can check that the two agree.
    int format() const { return manager.getValueCopy (Page::kRecAudioFormatId).getInt(); }

    // Comes first because the constructor builds the recording path from it, and so it is also the
    // last member to go.
    testing_support::TempDirectory folder;
    settings::SettingsManager manager;
    // A recorder of its own deletes the shared recorder thread when it goes: the process-wide recorder,
    // which would keep using that thread, goes first.
    const bool processRecorderGone = []
    {
        brio::Recorder::deleteInstance();
        return true;
    }();
    // Must stay below processRecorderGone: members are initialised in the order they are declared,
    // and the process-wide recorder has to be gone before this one is made.
    brio::Recorder recorder;
};

juce::ComboBox& recPageComboBox (juce::Component& list)
{
    // The cast is to a reference, so a component of another type throws and fails the test instead
    // of giving a null pointer.
    return dynamic_cast<settings::ListPropertyEditorComponent&> (list).getComboBox();
}

TEST (RecSettingsComponent, TheRowsAreTitledAndPlacedAndTheNoticeHasARowOfItsOwn)
{
    RecPageRig rig;
    auto page = rig.make();
    page->setSize (600, 300);

    EXPECT_EQ (page->getFolderLabel().getText(), "Recording directory:");
    EXPECT_EQ (page->getFormatLabel().getText(), "Audio format:");
    EXPECT_EQ (page->getQualityLabel().getText(), "Quality:");
    EXPECT_EQ (page->getAutoStartLabel().getText(), "Automatically start recording:");
    EXPECT_EQ (page->getFormatLabel().getName(), "recAudioFormat");
    EXPECT_EQ (page->getNoticeLabel().getName(), "disabledFeedbackLabel");
    EXPECT_EQ (page->getNoticeLabel().getText(),
               "Audio format settings are disabled due to video recording.");
    EXPECT_FALSE (page->getNoticeLabel().isVisible());
    // The auto-start row is made but never shown.
    EXPECT_EQ (page->getAutoStartBox().getParentComponent(), nullptr);
    EXPECT_EQ (page->getAutoStartLabel().getParentComponent(), nullptr);
    EXPECT_EQ (recPageComboBox (page->getFormatList()).getNumItems(), 4);
    // Index 1 is the rig's starting value for the format; the list shows the setting without a
    // click.
    EXPECT_EQ (recPageComboBox (page->getFormatList()).getSelectedItemIndex(), 1);

    using R = juce::Rectangle<int>;
    // At 600 wide, margins of 10 leave 580, which is two columns of 290 starting at 10 and 300.
    // The labels start 38 apart, at 25, 63 and 101, and the notice follows at 139 over the full
    // 580. The format list sits 4 higher than its label.
    EXPECT_EQ (page->getFolderLabel().getBounds(), R (10, 25, 290, 20));
    EXPECT_EQ (page->getFolderChooser().getBounds(), R (300, 25, 290, 18));
    EXPECT_EQ (page->getFormatLabel().getBounds(), R (10, 63, 290, 20));
    EXPECT_EQ (page->getFormatList().getBounds(), R (300, 59, 290, 20));
    EXPECT_EQ (page->getQualityLabel().getBounds(), R (10, 101, 290, 20));
    EXPECT_EQ (page->getQualitySlider().getBounds(), R (300, 101, 290, 18));
    EXPECT_EQ (page->getNoticeLabel().getBounds(), R (10, 139, 580, 30));
    for (auto* row : std::initializer_list<juce::Component*>{
             &page->getFolderLabel(), &page->getFolderChooser(), &page->getFormatLabel(),
             &page->getFormatList(), &page->getQualityLabel(), &page->getQualitySlider()})
        EXPECT_FALSE (row->getBounds().intersects (page->getNoticeLabel().getBounds())) << row->getName();
    // A row lower than the font would cut the notice off.
    EXPECT_GE (page->getNoticeLabel().getHeight(), page->getNoticeLabel().getFont().getHeight());

    // A new language rebuilds the folder chooser in the same place.
    auto* before = &page->getFolderChooser();
    page->localisationChanged (nullptr);
    // The old pointer is only compared and not followed, since the chooser it pointed to has been
    // replaced.
    EXPECT_NE (&page->getFolderChooser(), before);
    EXPECT_EQ (page->getFolderChooser().getParentComponent(), page.get());
    // The page is not resized after the rebuild, so the new chooser has to be placed by
    // localisationChanged itself.
    EXPECT_EQ (page->getFolderChooser().getBounds(), R (300, 25, 290, 18));
}

TEST (RecSettingsComponent, TheChosenFormatReachesTheRecorderAndFitsTheQualitySlider)
{
    RecPageRig rig;
    auto page = rig.make();
    // Making the page is enough to hand the saved format to the recorder.
    EXPECT_EQ (rig.recorder.getFormatCode(), 1);
    // AIFF has no quality options.
    EXPECT_FALSE (page->getQualitySlider().isVisible());
    EXPECT_FALSE (page->getQualityLabel().isVisible());

    recPageComboBox (page->getFormatList()).setSelectedItemIndex (3, juce::sendNotificationSync);
    // The recorder gets the format some time after the click, so it is waited for before the
    // setting and the slider are checked.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.recorder.getFormatCode() == 3; }));
    EXPECT_EQ (rig.format(), 3);
    const int flacOptions = juce::FlacAudioFormat().getQualityOptions().size();
    ASSERT_GT (flacOptions, 0);
    EXPECT_TRUE (page->getQualitySlider().isVisible());
    EXPECT_TRUE (page->getQualityLabel().isVisible());
    // The slider counts the options from 1 in whole steps, so its top value is the number of
    // options. That number is asked of JUCE and not written down here.
    EXPECT_EQ (page->getQualitySlider().getRange(), juce::Range<double> (1.0, flacOptions));
    EXPECT_EQ (page->getQualitySlider().getInterval(), 1.0);

    recPageComboBox (page->getFormatList()).setSelectedItemIndex (0, juce::sendNotificationSync);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.recorder.getFormatCode() == 0; }));
    EXPECT_FALSE (page->getQualitySlider().isVisible());
}

TEST (RecSettingsComponent, VideoRecordingForcesTheFormatAndShowsTheNoticeUntilItEnds)
{
    RecPageRig rig;
    rig.manager.setValue (Page::kRecAudioFormatId, settings::PropertyValue (3));
    auto page = rig.make();
    EXPECT_EQ (rig.recorder.getFormatCode(), 3);

    // The forced format is set before the user's access is taken away, so it is already in place
    // when the page reacts to the second change. The checks follow without a wait: page, setting
    // and recorder have all changed by the time setValue returns.
    rig.manager.setValue (Page::kRecAudioFormatIsForcedToId, settings::PropertyValue (1));
    rig.manager.setValue (Page::kRecAudioFormatIsEnabledToUserId, settings::PropertyValue (false));
    EXPECT_EQ (rig.format(), 1);
    EXPECT_EQ (rig.recorder.getFormatCode(), 1);
    EXPECT_TRUE (page->getNoticeLabel().isVisible());

    rig.manager.setValue (Page::kRecAudioFormatIsEnabledToUserId, settings::PropertyValue (true));
    EXPECT_FALSE (page->getNoticeLabel().isVisible());
    // Giving access back only takes the notice away. The forced 1 stays, and the 3 held before
    // does not come back.
    EXPECT_EQ (rig.format(), 1);

    // A page opened while video recording holds the format shows the notice at once.
    rig.manager.setValue (Page::kRecAudioFormatIsEnabledToUserId, settings::PropertyValue (false));
    // The first page is still open, so two pages follow the same settings here.
    auto later = rig.make();
    EXPECT_TRUE (later->getNoticeLabel().isVisible());
}

TEST (RecSettingsComponent, AFolderThatCannotBeMadeOrWrittenIsReportedOnThePageUntilAGoodOneIsChosen)
{
    RecPageRig rig;
    // An ordinary file: a folder below it can never be created, whatever rights the test runs
    // with.
    const auto aFile = rig.folder.file ("a file");
    ASSERT_TRUE (aFile.replaceWithText ("not a folder"));
    struct Case
    {
        juce::String path;
        juce::String said; // "" when the folder can be used
    };
    const Case cases[] = {
        {rig.folder.file ("New Takes").getFullPathName(), {}},
        {aFile.getChildFile ("Recordings").getFullPathName(),
         "Recordings cannot be saved in this folder: it cannot be created."},
        {"/proc/self", "Recordings cannot be saved in this folder: it cannot be written."},
        {"Recordings", "Recordings cannot be saved in this folder: it is not a full path."},
    };

    auto page = rig.make();
    page->setSize (600, 300);
    EXPECT_FALSE (page->getFolderProblemLabel().isVisible()) << "the folder of the settings can be used";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // One page goes through all the cases, so each text has to replace the one before it, and
        // the line is visible exactly when there is something to say.
        rig.manager.setValue (Page::kRecBasePathId, settings::PropertyValue (c.path));
        EXPECT_EQ (page->getFolderProblemLabel().isVisible(), c.said.isNotEmpty());
        EXPECT_EQ (page->getFolderProblemLabel().getText(), c.said);
        // A page opened on that folder says the same at once.
        EXPECT_EQ (rig.make()->getFolderProblemLabel().getText(), c.said);
    }

    // The line has a row of its own, under the notice, inside the page.
    const auto line = page->getFolderProblemLabel().getBounds();
    EXPECT_FALSE (line.intersects (page->getNoticeLabel().getBounds()));
    EXPECT_TRUE (page->getLocalBounds().contains (line));
    // Nothing in the test makes this folder; choosing it on the page did.
    EXPECT_TRUE (rig.folder.file ("New Takes").isDirectory());
    EXPECT_EQ (rig.folder.file ("New Takes").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0)
        << "the write check leaves nothing behind";
}

TEST (RecSettingsComponent, ARecordingGreysTheRowsOutAndANotificationFromElsewhereFollowsTheRecorder)
{
    RecPageRig rig;
    auto page = rig.make();
    // The two auto-start components have no parent, so disabling the page as a whole would not
    // reach them. Each row has to be switched by itself.
    std::vector<juce::Component*> rows{&page->getFolderChooser(), &page->getFormatList(),
                                       &page->getQualitySlider(), &page->getAutoStartBox(),
                                       &page->getFolderLabel(),   &page->getFormatLabel(),
                                       &page->getQualityLabel(),  &page->getAutoStartLabel()};
    // True only if every row is in the asked state, so allEnabled (false) means that all are
    // disabled and not merely that one is.
    const auto allEnabled = [&rows] (bool enabled)
    {
        for (auto* row : rows)
            if (row->isEnabled() != enabled)
                return false;
        return true;
    };
    ASSERT_TRUE (allEnabled (true));

    // On the message thread the page goes by the notification it is given, and the rows change
    // before the call returns.
    page->recorderNotification ({true, {}, false});
    EXPECT_TRUE (allEnabled (false));

    // From another thread the page reads the recorder itself, which is not recording.
    std::thread other ([&] { page->recorderNotification ({true, {}, false}); });
    other.join();
    // The other thread has ended, yet nothing has changed: the page's answer waits for the message
    // thread, which only runs in the wait below.
    EXPECT_TRUE (allEnabled (false));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return allEnabled (true); }));
}

} // namespace rec_settings_test
