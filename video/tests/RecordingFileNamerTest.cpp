/*
 * Checks how a recording's file name is expanded from a pattern and turned into a path. The first
 * test feeds fixed times to the expansion alone, so the clock has no influence. The second keeps
 * one namer on a temporary folder and changes its pattern, suffix and extension step by step, so
 * each step depends on the settings and files left by the earlier ones.
 */
#include "video/recording/RecordingFileNamer.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using video::RecordingFileNamer;

// Takes months as 1 to 12, while juce::Time counts them from 0: May comes in as 5 and is handed on
// as 4.
juce::Time at (int year, int month, int day, int hours, int minutes, int seconds = 0)
{
    return juce::Time (year, month - 1, day, hours, minutes, seconds, 0, true);
}

TEST (RecordingFileNamer, ExpandsTheTokensOfItsPattern)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        juce::Time time;
        const char* expected;
    };
    // A doubled percent yields one percent and a token right after it still expands, so "%%Y"
    // gives "%2017"; an unknown letter such as q stays as written.
    const Case cases[] = {
        {"default", "%Y %m %D - ", at (2017, 5, 21, 10, 0), "2017 May 21 - "},
        {"long and short", "%{year}-%M-%D %H.%i.%s", at (2017, 3, 2, 9, 5, 3), "2017-03-02 09.05.03"},
        {"half past midnight", "%h %H", at (2017, 3, 2, 0, 30), "12 00"},
        {"afternoon", "%h %{hour24}", at (2017, 3, 2, 13, 30), "01 13"},
        {"short year, names", "%y %{month} %d %{day}", at (2026, 12, 19, 8, 0),
         "26 December Saturday Saturday"},
        {"percent before a letter", "%%Y", at (2017, 1, 1, 0, 0), "%2017"},
        {"lone percents", "100%% %q", at (2017, 1, 1, 0, 0), "100% %q"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (RecordingFileNamer::expandPattern (c.pattern, c.time, {}), c.expected);
    }

    // An empty value counts as missing and falls back to "Unknown Set". An upper-case token finds
    // the same key but upper-cases the result.
    juce::StringPairArray values;
    values.set ("Set", "");
    values.set ("Pack", "Deep House");
    EXPECT_EQ (
        RecordingFileNamer::expandPattern ("%{set} %{SET} %{pack} %{PACK}", at (2017, 1, 1, 0, 0), values),
        "Unknown Set UNKNOWN SET Deep House DEEP HOUSE");
}

TEST (RecordingFileNamer, MakesLegalUniqueFilesInsideItsFolder)
{
    testing_support::TempDirectory temp;
    // A folder a user may well have: only the name is made legal, never the folder.
    const auto folder = temp.file ("Mixes, 2026 #1");
    ASSERT_TRUE (folder.createDirectory());

    RecordingFileNamer namer (folder, RecordingFileNamer::defaultPattern);
    namer.setSuffix (" Video");
    namer.setExtension ("mov");
    const auto time = at (2017, 5, 21, 10, 0);

    const auto first = namer.makeFile (time);
    EXPECT_EQ (first.getParentDirectory(), folder);
    EXPECT_EQ (first.getFileName(), "2017 May 21 -  Video.mov");
    ASSERT_TRUE (first.create());
    // makeFile takes a number only when the plain name exists on disk, hence the create() above;
    // the third argument true skips that check.
    EXPECT_EQ (namer.makeFile (time).getFileName(), "2017 May 21 -  Video(2).mov");
    EXPECT_EQ (namer.makeFile (time, {}, true), first);
    ASSERT_TRUE (namer.makeFile (time).create());
    EXPECT_EQ (namer.makeFile (time).getFileName(), "2017 May 21 -  Video(3).mov");

    namer.setExtension (".webm");
    const auto dotted = namer.makeFile (time);
    namer.setExtension ("webm");
    EXPECT_EQ (namer.makeFile (time), dotted);

    // Separators, reserved characters and control characters never reach the name; it stays inside.
    namer.setPattern ("../a:b/c\\d\x01\te\"#@,;<>*^|?");
    const auto odd = namer.makeFile (time);
    EXPECT_EQ (odd.getParentDirectory(), folder);
    // Illegal characters are dropped, not replaced, so the letters close up to "abcde".
    EXPECT_EQ (odd.getFileName(), "..abcde Video.webm");
    namer.setPattern ("..");
    namer.setSuffix ("");
    namer.setExtension ("");
    EXPECT_EQ (namer.makeFile (time).getParentDirectory(), folder);

    // Long names are cut to 128 characters, keeping the extension.
    namer.setPattern (juce::String::repeatedString ("x", 300));
    namer.setExtension ("webm");
    const auto name = namer.makeFile (time).getFileName();
    // The limit includes the extension: 123 times x plus the five characters of ".webm".
    EXPECT_EQ (name.length(), 128);
    EXPECT_TRUE (name.endsWith (".webm"));
}

} // namespace
