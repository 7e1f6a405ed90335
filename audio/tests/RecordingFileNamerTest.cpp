/*
 * Checks how a file name is built from a pattern, a time and metadata: placeholders are expanded
 * first, then makeFile joins the result with suffix and extension, removes illegal characters and
 * avoids names already on disk. Fixed times keep the expected texts exact.
 */
#include "audio/RecordingFileNamer.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Takes months from 1 to 12, while juce::Time counts from 0. Seconds are fixed at 7, which is why
// %s gives "07", and the time is local.
juce::Time at (int year, int month, int day, int hours, int minutes)
{
    return juce::Time (year, month - 1, day, hours, minutes, 7, 0, true);
}

TEST (RecordingFileNamer, ExpandsPlaceholders)
{
    struct Case
    {
        const char* pattern;
        juce::Time time;
        const char* expected;
    };

    // Case matters: %m is the month's name and %M its number, %D the day of the month and %d the
    // weekday. The twelve-hour %h turns 00:30 into "12" and 13:05 into "01".
    const Case cases[] = {
        {"%Y %m %D - ", at (2026, 12, 16, 10, 0), "2026 December 16 - "},
        {"%{year}/%y/%{shortyear}", at (2026, 12, 16, 10, 0), "2026/26/26"},
        {"%h", at (2026, 12, 16, 0, 30), "12"},
        {"%h", at (2026, 12, 16, 13, 5), "01"},
        {"%H:%i:%s %M %d", at (2026, 3, 5, 9, 4), "09:04:07 03 Thursday"},
        {"100%% %{minute}", at (2026, 3, 5, 9, 4), "100% 04"},
    };

    for (const auto& c : cases)
    {
        rec::RecordingFileNamer namer (juce::File(), c.pattern);
        EXPECT_EQ (namer.expandPattern (c.time, {}), c.expected) << c.pattern;
    }
}

TEST (RecordingFileNamer, MakesALegalUnusedNameInsideTheFolderAsGiven)
{
    testing_support::TempDirectory temp;
    // Commas are valid in Linux folder names: the folder is used as it is.
    const auto folder = temp.file ("Mixes, 2026");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    rec::RecordingFileNamer namer (folder, "%Y %m %D - ");
    namer.setSuffix (" Channel B");
    namer.setExtension (".wav");
    const auto time = at (2026, 12, 16, 10, 0);

    const auto file = namer.makeFile (time, {});
    // The two spaces before "Channel B" are right: one ends the pattern and one begins the suffix.
    EXPECT_EQ (file.getFullPathName(), folder.getFullPathName() + "/2026 December 16 -  Channel B.wav");

    ASSERT_TRUE (file.create().wasOk());
    EXPECT_EQ (namer.makeFile (time, {}).getFileName(), "2026 December 16 -  Channel B (2).wav");

    // Slash, colon and control characters are dropped, not replaced, and the slash opens no
    // subfolder. The extension may come without its dot.
    namer.setPattern ("AC/DC: Live\x01\t - ");
    namer.setExtension ("flac");
    const auto packFile = namer.makeFile (time, {});
    EXPECT_EQ (packFile.getFileName(), "ACDC Live -  Channel B.flac");
    EXPECT_EQ (packFile.getParentDirectory(), folder);
}

TEST (RecordingFileNamer, ReplacesMetadataKeys)
{
    // The array itself compares keys with case, so matching %{artist} to "Artist" is up to the
    // namer. An empty value counts as missing.
    juce::StringPairArray metadata (false);
    metadata.set ("Artist", "Someone");
    metadata.set ("Title", "");
    rec::RecordingFileNamer namer (juce::File(), "%{artist} %{TITLE}");
    EXPECT_EQ (namer.expandPattern (juce::Time(), metadata), "Someone UNKNOWN TITLE");
}

} // namespace
