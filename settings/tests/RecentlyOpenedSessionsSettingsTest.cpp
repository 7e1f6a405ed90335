/*
 * Checks the list of recent sessions on its own, through a property set, and inside a real
 * settings file. The first two tests let a counting manager own the list, so each reported change
 * can be counted without a file. The last one writes a file with one SettingsFile and reads it
 * back with a second.
 */
#include "settings/RecentlyOpenedSessionsSettings.h"
#include "settings/CmdLineOptions.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsManager.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace recent_sessions_test
{

struct CountingManager : settings::SettingsManager
{
    // The list reports its changes through this call, so the count shows which operations count as
    // a modification.
    void settingsModified() override { ++modifications; }
    int modifications = 0;
};

juce::File session (int n)
{
    return juce::File ("/sessions/session" + juce::String (n) + ".tvnv");
}

TEST (RecentlyOpenedSessionsSettings, KeepsEightSessionsMostRecentFirst)
{
    CountingManager manager;
    auto& recent = manager.createRecentSessions();
    EXPECT_EQ (&recent, manager.getRecentSessions());
    EXPECT_EQ (&recent, &manager.createRecentSessions());

    for (int n = 1; n <= 9; ++n)
        recent.addFile (session (n));

    // Nine additions give nine reports, though the ninth also pushes session 1 off the end. That
    // leaves 9 at index 0 and 2 at index 7, and an index past the end gives an empty file.
    EXPECT_EQ (manager.modifications, 9);
    ASSERT_EQ (recent.getNumFiles(), 8);
    EXPECT_EQ (recent.getFile (0), session (9));
    EXPECT_EQ (recent.getFile (7), session (2));
    EXPECT_EQ (recent.getFile (8), juce::File());

    // Session 5 is already listed, so it moves to the front and the size stays 8.
    recent.addFile (session (5));
    EXPECT_EQ (recent.getNumFiles(), 8);
    EXPECT_EQ (recent.getFile (0), session (5));
    EXPECT_EQ (recent.getPaths().indexOf (session (5).getFullPathName()), 0);
    EXPECT_EQ (recent.getPaths().size(), 8);

    // Paths differing only in case are two sessions.
    recent.addFile (juce::File ("/sessions/SESSION5.tvnv"));
    EXPECT_EQ (recent.getFile (1), session (5));

    recent.removeFile (session (5));
    EXPECT_EQ (recent.getPaths().indexOf (session (5).getFullPathName()), -1);
    // Nine additions, the repeated session 5 and SESSION5 make 11. The removal adds nothing to the
    // count.
    EXPECT_EQ (manager.modifications, 11);
}

TEST (RecentlyOpenedSessionsSettings, StoresOnePathPerLineAndLoadsTheFirstEight)
{
    CountingManager manager;
    auto& recent = manager.createRecentSessions();
    recent.addFile (session (1));
    recent.addFile (session (2));

    juce::PropertySet set;
    recent.store (set);
    EXPECT_EQ (set.getValue ("recentCollections"), "/sessions/session2.tvnv\n/sessions/session1.tvnv");

    juce::StringArray lines;
    for (int n = 1; n <= 10; ++n)
        lines.add (session (n).getFullPathName());
    // The bad line lands between sessions 3 and 4. It is skipped without using up a place,
    // otherwise index 7 would hold session 7.
    lines.insert (3, "not a path");
    set.setValue ("recentCollections", lines.joinIntoString ("\n"));

    recent.load (set);
    ASSERT_EQ (recent.getNumFiles(), 8);
    EXPECT_EQ (recent.getFile (0), session (1));
    EXPECT_EQ (recent.getFile (7), session (8));

    recent.clear (set);
    EXPECT_FALSE (set.containsKey ("recentCollections"));
    // Loading from a set without the key empties the list.
    recent.load (set);
    EXPECT_EQ (recent.getNumFiles(), 0);
}

TEST (RecentlyOpenedSessionsSettings, IsStoredFirstAndLoadedWithTheSettings)
{
    testing_support::TempDirectory folder;
    const auto path = folder.file ("selkirt.settings");

    {
        settings::SettingsFile file (settings::CmdLineOptions(), path);
        file.load (false, false);
        // Both loading stages run before the change, as saving stays suspended until then.
        file.load (true, true);
        file.createRecentSessions().addFile (session (3));

        juce::PropertySet stored;
        file.storeAll (stored);
        EXPECT_EQ (stored.getAllProperties().getAllKeys()[0], "recentCollections");
        EXPECT_TRUE (file.saveIfNeeded().wasOk());
    }

    settings::SettingsFile file (settings::CmdLineOptions(), path);
    // The list is created before the load here, so the load can fill it.
    auto& recent = file.createRecentSessions();
    file.load (false, false);
    EXPECT_EQ (recent.getFile (0), session (3));
}

} // namespace recent_sessions_test
