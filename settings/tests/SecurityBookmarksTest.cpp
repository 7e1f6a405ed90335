/*
 * Exercises the bookmark functions against a real plist file in a temporary data folder. Each test
 * first creates a DataHome, which redirects the folder that the functions look up, and then saves,
 * loads or restores through the file found there. The entries pair the text the caller passed with
 * the resolved path. Problems with the file show up as log lines and an empty result.
 */
#include "settings/SecurityBookmarks.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Points the user's data folder at a temporary folder while it lives. */
struct DataHome
{
    testing_support::TempDirectory temp;
    // Kept apart from the data folder, so the folders to bookmark do not add to the children
    // counted beside the bookmarks file.
    testing_support::TempDirectory folders;

    // The members are built before this body runs, so the folder exists when the variable is set.
    // The destructor unsets the variable before the folder goes.
    DataHome() { setenv ("XDG_DATA_HOME", temp.getFolder().getFullPathName().toRawUTF8(), 1); }
    ~DataHome() { unsetenv ("XDG_DATA_HOME"); }

    juce::String folder (const juce::String& name) const
    {
        folders.file (name).createDirectory();
        return folders.file (name).getFullPathName();
    }
};
} // namespace

TEST (SecurityBookmarks, TheFileLiesInTheSharedFolderOfTheGroup)
{
    const DataHome home;
    const auto group = machine::getAppGroupFolder ("selkirt");

    EXPECT_EQ (group.getParentDirectory(), home.temp.getFolder());
    EXPECT_TRUE (group.getFileName().endsWith (".com.halvorn.selkirt"));
    EXPECT_EQ (machine::getSecurityBookmarksFile().getParentDirectory(), group);
    EXPECT_TRUE (machine::getSecurityBookmarksFile().getFileName().startsWith ("security-bookmarks-"));
    EXPECT_TRUE (machine::getSecurityBookmarksFile().getFileName().endsWith (".plist"));

    EXPECT_TRUE (machine::getAppGroupFolder ("other").getFileName().endsWith (".com.halvorn.other"));
    // Without an argument the group named last is used, here "other". That name outlives the test,
    // which is why the next step names "selkirt" again.
    EXPECT_TRUE (machine::getAppGroupFolder().getFileName().endsWith (".com.halvorn.other"));
    machine::getAppGroupFolder ("selkirt");
}

TEST (SecurityBookmarks, APathSavedTwiceKeepsOneEntryUnderTheCallersText)
{
    const DataHome home;
    const auto music = home.folder ("Music");
    // Another text for the same folder. Entries are told apart by text, not by target.
    const auto odd = music + "/../Music";

    EXPECT_TRUE (machine::saveSecurityBookmark (music));
    EXPECT_TRUE (machine::saveSecurityBookmark (music));
    EXPECT_TRUE (machine::saveSecurityBookmark (odd));
    EXPECT_FALSE (machine::saveSecurityBookmark (music + "/missing"));

    const auto stored = machine::loadSecurityBookmarks();
    // Three saves succeed but the first two share a text, so two entries remain. The missing
    // folder is refused and adds none.
    ASSERT_EQ (stored.size(), 2u);
    EXPECT_EQ (stored[0].first, music);
    EXPECT_EQ (stored[1].first, odd);
    // The second half of an entry is the resolved path, so the "/../Music" part is gone from it.
    // For a path that is no link, getLinkedTarget gives the file itself.
    EXPECT_EQ (stored[1].second, juce::File (music).getLinkedTarget().getFullPathName());

    const auto text = machine::getSecurityBookmarksFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("<key>SecurityBookmarks</key>"));
    EXPECT_TRUE (text.contains ("<!DOCTYPE plist"));

    // Written through a temporary beside it, which is gone afterwards.
    EXPECT_EQ (machine::getSecurityBookmarksFile().getParentDirectory().getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories),
               1);
}

TEST (SecurityBookmarks, WithARootEntryOnlyThatOneIsRestored)
{
    const DataHome home;
    const auto music = home.folder ("Music");
    machine::saveSecurityBookmark (music);
    EXPECT_EQ (machine::restoreSecurityBookmarks(), juce::StringArray{music});

    // The entry for the music folder was saved earlier, yet the root entry alone comes back.
    machine::saveSecurityBookmark ("/");
    EXPECT_EQ (machine::restoreSecurityBookmarks(), juce::StringArray{"/"});
}

TEST (SecurityBookmarks, AFileThatDoesNotParseCountsAsEmptyAndIsLogged)
{
    const DataHome home;
    const auto file = machine::getSecurityBookmarksFile();
    testing_support::LogLines log;

    // No file has been written yet. That case has its own message, different from the one for a
    // file that is there but cannot be understood.
    EXPECT_TRUE (machine::loadSecurityBookmarks().empty());
    const auto lines = log.getLines();
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].startsWith ("Error loading plist from file, error = '"));

    // In turn: no XML, a plist holding an array instead of a dictionary, a foreign root element,
    // and a key without its value.
    for (const auto* text :
         {"not xml at all <", "<plist><array/></plist>", "<other/>",
          "<plist><dict><key>SecurityBookmarks</key><dict><key>/a</key></dict></dict></plist>"})
    {
        SCOPED_TRACE (text);
        // Nothing has been saved in this test, so the group folder may not exist yet, and the text
        // could not be written without it.
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        // A new log for each text, so that the expected single line belongs to this load alone.
        testing_support::LogLines loadLog;
        EXPECT_TRUE (machine::loadSecurityBookmarks().empty());
        const auto loadLines = loadLog.getLines();
        ASSERT_EQ (loadLines.size(), 1);
        EXPECT_TRUE (loadLines[0].startsWith ("Error reading plist from file '" + file.getFullPathName() +
                                              "', error = '"));
    }

    // Saving over a broken file starts again from nothing.
    const auto music = home.folder ("Music");
    EXPECT_TRUE (machine::saveSecurityBookmark (music));
    // The last broken text was still in the file, and only the new entry is found after the save.
    EXPECT_EQ (machine::loadSecurityBookmarks().size(), 1u);
}

TEST (SecurityBookmarks, ReadAccessIsTheReadTestOfTheResolvedPath)
{
    const DataHome home;
    const auto music = home.folder ("Music");

    EXPECT_TRUE (machine::requestReadAccess (music));
    EXPECT_TRUE (machine::requestReadAccess (music + "/../Music", true));
    EXPECT_FALSE (machine::requestReadAccess (music + "/missing"));
    // An empty path is refused, just like one that does not exist.
    EXPECT_FALSE (machine::requestReadAccess (""));
}
