#include "library/SessionRecording.h"

#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace session_recording_test
{

using library_testing::insertRow;
using library_testing::queryInt;

TEST (SessionRecording, DatesAndSizesRoundTrip)
{
    library_testing::LibraryFolder folder;
    auto* db = folder.open().getDatabase();
    const auto big = (juce::int64)3 * 1024 * 1024 * 1024;
    const auto id = insertRow (
        *db, "sessionRecordings",
        {{"name", "take"}, {"filePath", "/r.wav"}, {"dateAdded", (juce::int64)1500000000}, {"size", big}});
    {
        samples::SessionRecording recording (db->getSessionRecordingItem (id));
        EXPECT_EQ (recording.getDateAdded(), (juce::int64)1500000000000);
        EXPECT_EQ (recording.getSize(), big);
        recording.setDateAdded ((juce::int64)2300000000000, false); // after 2038
        EXPECT_TRUE (recording.saveNow());
    }
    EXPECT_EQ (queryInt (*db, "SELECT dateAdded FROM sessionRecordings"), (juce::int64)2300000000);
    EXPECT_EQ (queryInt (*db, "SELECT size FROM sessionRecordings"), big);
}

TEST (SessionRecording, ArtworksFallBackAndAreMadeUnique)
{
    library_testing::LibraryFolder folder;
    folder.open();
    const auto artworks = folder.folder.file ("Recordings/_artworks");
    samples::SessionRecording none (nullptr);
    EXPECT_EQ (none.getArtworkFile (true), artworks.getChildFile ("_thumb.png"));
    EXPECT_EQ (none.getArtworkFile (false), artworks.getChildFile ("_thumb.png"));

    juce::Image image (juce::Image::ARGB, 400, 300, true);
    EXPECT_EQ (samples::SessionRecording::makeArtworkFromImage (image, "base"), "base");
    EXPECT_EQ (samples::SessionRecording::makeArtworkFromImage (image, "base"), "base(2)");
    EXPECT_TRUE (artworks.getChildFile ("base(2).png").existsAsFile());
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (artworks.getChildFile ("base(2)_thumb.png")).getHeight(),
               150);
    EXPECT_EQ (samples::SessionRecording::makeArtworkFromImage ({}, "null"), "");
}

TEST (SessionRecording, RemoveDeletesTheRecordedFileWhereverItLies)
{
    library_testing::LibraryFolder folder;
    auto* db = folder.open().getDatabase();
    testing_support::TempDirectory elsewhere;
    const auto take = elsewhere.file ("take.wav");
    take.create();
    const auto id =
        insertRow (*db, "sessionRecordings", {{"name", "take"}, {"filePath", take.getFullPathName()}});
    samples::SessionRecording (db->getSessionRecordingItem (id)).remove();
    EXPECT_FALSE (take.exists());
    EXPECT_EQ (db->getSessionRecordingItem (id), nullptr);
}

} // namespace session_recording_test
