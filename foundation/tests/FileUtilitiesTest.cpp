/*
 * Checks the file helpers: existence and size queries, size texts, cleaned and unique names, path
 * pieces, list filters, and moves or deletions on disk. Tests that create files do so in a
 * TempDirectory of their own, so one test's files cannot change another's result. The number and
 * text helpers need no disk and are compared with fixed expected values.
 */
#include "foundation/vice/FileUtilities.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST (FileUtilities, PathExistsTellsFilesFromDirectories)
{
    testing_support::TempDirectory temp;
    const auto file = temp.file ("data.bin");
    ASSERT_TRUE (file.replaceWithText ("12345"));
    const auto folder = temp.getFolder().getFullPathName();

    // With true as second argument a folder does not count as existing; with false it does.
    EXPECT_TRUE (vice::pathExists (folder, false));
    EXPECT_FALSE (vice::pathExists (folder, true));
    EXPECT_TRUE (vice::pathExists (file.getFullPathName(), true));
    EXPECT_FALSE (vice::pathExists (temp.file ("missing").getFullPathName(), false));
    EXPECT_FALSE (vice::pathExists (temp.file ("missing").getFullPathName(), true));
    EXPECT_FALSE (vice::pathExists ("", false));

    EXPECT_EQ (vice::fileSize (file.getFullPathName()), 5);
    // A missing file has size 0, so the size alone cannot tell it from an empty one.
    EXPECT_EQ (vice::fileSize (temp.file ("missing").getFullPathName()), 0);
    // create() also makes the missing folder sub, which the write below needs.
    ASSERT_TRUE (temp.file ("sub/more.bin").create());
    ASSERT_TRUE (temp.file ("sub/more.bin").replaceWithText ("abc"));
    // 5 bytes in data.bin and 3 in the sub folder: the sum descends into sub folders.
    EXPECT_EQ (vice::directorySize (temp.getFolder()), 8);
}

TEST (FileUtilities, SizeInBytesTexts)
{
    // Zero gives no text, and negative counts stay in bytes. The unit is chosen before rounding to
    // one decimal, so 1048575 is still KB and reads 1024.0, while 1280 / 1024 = 1.25 reads 1.3.
    const std::vector<std::pair<int64_t, const char*>> cases{
        {0, ""},
        {1, "1 Byte"},
        {2, "2 Bytes"},
        {1023, "1023 Bytes"},
        {-5, "-5 Bytes"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1280, "1.3 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"},
    };

    for (const auto& [bytes, text] : cases)
    {
        SCOPED_TRACE (bytes);
        EXPECT_EQ (vice::sizeInBytesToText (bytes), text);
    }
}

TEST (FileUtilities, SplitSizeInBytes)
{
    struct SplitCase
    {
        int64_t bytes;
        int value;
        int unit;
    };

    // The value is the whole part in its unit, so 1536 gives 1 of unit 1, and zero is raised to 1.
    // Units end at 3: 2^62 bytes would be 2^32 of them, more than an int holds, so the value stops
    // at the int maximum.
    const std::vector<SplitCase> cases{
        {0, 1, 0},
        {1, 1, 0},
        {2, 2, 0},
        {1023, 1023, 0},
        {-7, -7, 0},
        {1536, 1, 1},
        {1048575, 1023, 1},
        {1048576, 1, 2},
        {1073741823, 1023, 2},
        {1073741824LL * 5, 5, 3},
        {1LL << 62, std::numeric_limits<int>::max(), 3},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        // No case expects -100, so an output left unset fails the comparison.
        int value = -100, unit = -100;
        vice::splitSizeInBytes (c.bytes, value, unit);
        EXPECT_EQ (value, c.value);
        EXPECT_EQ (unit, c.unit);
    }
}

TEST (FileUtilities, FileNamesAreSanitisedAndShortened)
{
    // One underscore replaces each forbidden character, hence two for the question mark and quote;
    // dots and spaces at the end are dropped, which can leave nothing.
    EXPECT_EQ (vice::makeValidFileNameWithUnderscores ("a/b:c?\"d'e. ."), "a_b_c__d_e");
    EXPECT_EQ (vice::makeValidFileName ("x#y@z", '-'), "x-y-z");
    EXPECT_EQ (vice::makeValidFileNameWithUnderscores (". . ."), "");

    // The 204 characters are cut in front of the extension: 124 times n plus .wav makes 128.
    const auto withExtension =
        vice::makeValidFileNameWithUnderscores (juce::String::repeatedString ("n", 200) + ".wav");
    EXPECT_EQ (withExtension.length(), 128);
    EXPECT_TRUE (withExtension.endsWith (".wav"));

    // A tail of 99 characters is too long to be kept as an extension, so the name is simply cut at
    // 128.
    const auto longTail =
        juce::String::repeatedString ("n", 100) + "." + juce::String::repeatedString ("t", 99);
    EXPECT_EQ (vice::makeValidFileNameWithUnderscores (longTail), longTail.substring (0, 128));
}

TEST (FileUtilities, UniqueNamesSkipExistingFiles)
{
    testing_support::TempDirectory temp;
    const auto& folder = temp.getFolder();

    EXPECT_EQ (vice::uniqueChildFile (folder, "take:1.wav"), folder.getChildFile ("take_1.wav"));
    ASSERT_TRUE (folder.getChildFile ("take_1.wav").create());
    ASSERT_TRUE (folder.getChildFile ("take_1-1.wav").create());
    // The name is cleaned before the search, so take_1.wav and take_1-1.wav are both found taken.
    EXPECT_EQ (vice::uniqueChildFile (folder, "take:1.wav"), folder.getChildFile ("take_1-2.wav"));

    const auto original = folder.getChildFile ("clip.mov");
    EXPECT_EQ (vice::uniqueSiblingFile (original), original);
    ASSERT_TRUE (original.create());
    // Siblings count from _0, unlike children, which count from -1.
    EXPECT_EQ (vice::uniqueSiblingFile (original), folder.getChildFile ("clip_0.mov"));
}

TEST (FileUtilities, PathPiecesAndFileLists)
{
    EXPECT_EQ (vice::fileNameOfPath ("music/loop.wav"), "loop.wav");
    EXPECT_EQ (vice::extensionOfPath ("/music/loop.wav"), ".wav");
    EXPECT_EQ (vice::stemOfPath ("loop.wav"), "loop");
    EXPECT_EQ (vice::extensionOfPath ("music/loop"), "");
    EXPECT_EQ (vice::toSlashSeparators ("a/b"), "a/b");

    testing_support::TempDirectory temp;
    juce::Array<juce::File> files;
    // Paths become files without a check that they exist: x was not created, yet is in the list.
    vice::filesFromPaths ({temp.getFolder().getFullPathName(), temp.file ("x").getFullPathName()}, files);
    ASSERT_EQ (files.size(), 2);
    EXPECT_TRUE (vice::anyIsDirectory (files));

    const auto isDirectory = [] (const juce::File& f) { return f.isDirectory(); };
    juce::Array<juce::File> directories;
    vice::filterFiles (files, isDirectory, directories);
    EXPECT_EQ (directories.size(), 1);
    EXPECT_FALSE (vice::allFiles (files, isDirectory));
    // With no files, no test can fail and none can succeed, so all is true and any is false.
    EXPECT_TRUE (vice::allFiles ({}, isDirectory));
    EXPECT_FALSE (vice::anyFile ({}, isDirectory));
}

TEST (FileUtilities, PrepareForWritingNeverDeletesDirectories)
{
    testing_support::TempDirectory temp;
    const auto file = temp.file ("old.txt");
    ASSERT_TRUE (file.replaceWithText ("old"));
    EXPECT_EQ (vice::prepareForWriting (file), file);
    EXPECT_FALSE (file.exists());
    // A folder is refused with an empty File and stays in place.
    EXPECT_EQ (vice::prepareForWriting (temp.getFolder()), juce::File());
    EXPECT_TRUE (temp.getFolder().isDirectory());
}

TEST (FileUtilities, TransferDirectoryContentsSkipsExistingTargetsWithoutOverwrite)
{
    testing_support::TempDirectory temp;
    const auto source = temp.file ("source");
    const auto destination = temp.file ("destination");
    ASSERT_TRUE (source.getChildFile ("a.txt").create() &&
                 source.getChildFile ("a.txt").replaceWithText ("new"));
    ASSERT_TRUE (source.getChildFile ("b.txt").replaceWithText ("b"));
    ASSERT_TRUE (destination.getChildFile ("a.txt").create() &&
                 destination.getChildFile ("a.txt").replaceWithText ("old"));

    // Skipping the existing a.txt is no failure: the answer is still true, and b.txt is
    // transferred.
    EXPECT_TRUE (vice::transferDirectoryContents ({source}, destination, juce::File::findFiles, "*.txt",
                                                  false, false));
    EXPECT_EQ (destination.getChildFile ("a.txt").loadFileAsString(), "old");
    EXPECT_EQ (destination.getChildFile ("b.txt").loadFileAsString(), "b");

    EXPECT_TRUE (
        vice::transferDirectoryContents ({source}, destination, juce::File::findFiles, "*.txt", true, true));
    EXPECT_EQ (destination.getChildFile ("a.txt").loadFileAsString(), "new");
    EXPECT_FALSE (source.getChildFile ("a.txt").exists());
}

TEST (FileUtilities, ProcessTestFindsThisProcess)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    // The test program itself is the one process sure to be running.
    EXPECT_TRUE (vice::isProcessRunning (self));
    EXPECT_FALSE (vice::isProcessRunning (juce::File ("/no/such/selkirt-process-name-xyz")));
}
