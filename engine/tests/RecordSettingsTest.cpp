/*
 * Checks which page each settings group hands out: one recording group builds a component of its
 * own, while the video edition's groups pass the request on to a video object found through a
 * callback. When the callback gives null, the group still exists and returns a null page.
 * PageMakingVideo counts the requests, which shows that a page is made anew for each call instead
 * of being kept.
 */
#include "engine/settings/RecSettingsComponent.h"
#include "engine/settings/RecordSettings.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/settings/VideoSettings.h"

#include "engine/session/Video.h"
#include "foundation/tests/support/TestSupport.h"
#include "audio/Recorder.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace record_settings_test
{

/** A video object that makes named pages and counts them. */
struct PageMakingVideo : torvane_engine::Video
{
    juce::Image extractImage (const juce::File&, double) override { return {}; }

    std::unique_ptr<juce::Component> createVideoSettingsComponent() override
    {
        ++videoPages;
        return std::make_unique<juce::Component> ("video page");
    }

    std::unique_ptr<juce::Component> createRecordSettingsComponent() override
    {
        ++recordPages;
        return std::make_unique<juce::Component> ("record page");
    }

    int videoPages = 0, recordPages = 0;
};

TEST (RecordSettings, TheAudioEditionsPageEditsTheRecordingSettingsOfTheProcessRecorder)
{
    testing_support::TempDirectory folder;
    settings::SettingsManager manager;
    torvane_engine::TorvaneSettingsProvider provider ({}, folder.getFolder());
    manager.addProvider (provider);

    torvane_engine::RecordSettings group (manager);
    EXPECT_EQ (group.getName(), "Recording");

    auto page = group.createComponent();
    auto* recordPage = dynamic_cast<torvane_engine::RecSettingsComponent*> (page.get());
    ASSERT_NE (recordPage, nullptr);
    EXPECT_EQ (recordPage->getFolderLabel().getName(), "recBasePath");
    // The page goes first, so nothing in it can still refer to the process-wide recorder when that
    // is deleted.
    page.reset();
    brio::Recorder::deleteInstance();
}

TEST (RecordSettings, TheVideoEditionsGroupsAskTheVideoObjectForANewPageEachTime)
{
    settings::SettingsManager manager;
    PageMakingVideo video;
    const auto findVideo = [&video] { return &video; };
    torvane_engine::RecordAndVideoSettings recording (manager, findVideo);
    torvane_engine::VideoSettings videoGroup (findVideo);
    EXPECT_EQ (recording.getName(), "Recording");
    EXPECT_EQ (videoGroup.getName(), "Video");

    auto first = recording.createComponent();
    auto second = recording.createComponent();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName(), "record page");
    // Both pages are alive here, so different addresses prove two objects; had the first been
    // freed, the second could have reused its address.
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (video.recordPages, 2);

    // The page is a temporary that dies at the end of this statement; the count checked next does
    // not depend on it.
    EXPECT_EQ (videoGroup.createComponent()->getName(), "video page");
    EXPECT_EQ (video.videoPages, 1);

    // Without a video object (no session) there is no page.
    torvane_engine::RecordAndVideoSettings noRecording (manager, [] { return nullptr; });
    torvane_engine::VideoSettings noVideo;
    EXPECT_EQ (noRecording.createComponent(), nullptr);
    EXPECT_EQ (noVideo.createComponent(), nullptr);
}

} // namespace record_settings_test
