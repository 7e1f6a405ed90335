/*
 * Checks how a view turns a root, name patterns and a hidden-files flag into rows with text
 * columns. The tests build a real folder on disk, call setup and read the rows back by column
 * name, finding a file's row by its name because the order among files is not fixed here. Special
 * roots, such as keys in double braces, go through the same view and are filled in before the
 * folder is listed.
 */
#include "librarywindows/FilesView.h"

#include "library/tests/support/LibraryTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files_view_test
{

/** A folder with subfolders, media files, a hidden file and folder, a link and a name with quotes. */
struct MediaFolder
{
    MediaFolder()
    {
        folder.file ("beats").createDirectory();
        folder.file (".cache").createDirectory();
        // Upper-case extensions, a name without one and the cut-off "x.mp" probe the pattern
        // matching; the quotes and the line break probe whether a name comes through the view
        // unharmed.
        for (auto name : {"kick.wav", "clip.MP4", "README", "x.mp", "a.MID", "shader.glsl", "photo.JPG",
                          ".hidden.wav", "notes.txt", "say \"it's\"\nnow.wav"})
            folder.file (name).replaceWithText ("12345");
        // The odd 123 ms show whether the view keeps milliseconds or cuts them off.
        folder.file ("kick.wav").setLastModificationTime (juce::Time (1700000000123));
        folder.file ("beats").getChildFile ("inner.wav").replaceWithText ("x");
        folder.file ("kick.wav").createSymbolicLink (folder.file ("link.wav"), true);
    }

    /** The view's rows as "fileName" texts. */
    static juce::StringArray names (samples::FilesView& view)
    {
        juce::StringArray listed;
        for (int row = 0; row < view.getRowCount(); ++row)
            listed.add (view.getValue (row, "fileName"));
        return listed;
    }

    // Gives -1 when no row bears the name, so a test has to check the result before it trusts an
    // empty column.
    static int rowOf (samples::FilesView& view, const juce::String& name)
    {
        return names (view).indexOf (name);
    }

    testing_support::TempDirectory folder;
    library_testing::LibraryFolder library;
};

// Counts the calls, so a test can tell a notification from none.
struct ChangeCounter : samples::FilesView::Listener
{
    void filesViewChanged() override { ++changes; }
    int changes = 0;
};

} // namespace files_view_test

using namespace files_view_test;

TEST (LibraryFilesView, AFolderListsItsSubfoldersThenTheMatchingFilesWithoutHiddenOnes)
{
    MediaFolder m;
    samples::FilesView view;
    // Semicolon and comma both separate patterns. Six rows remain: the folder "beats", which no
    // pattern matches, and five files; README, x.mp, shader.glsl, photo.JPG and notes.txt fall
    // out.
    view.setup (m.folder.getFolder().getFullPathName(), "*.wav;*.mp4,*.mid", {}, true, false);

    auto listed = MediaFolder::names (view);
    ASSERT_EQ (listed.size(), 6) << listed.joinIntoString ("|");
    EXPECT_EQ (listed[0], "beats") << "folders first";
    for (auto name : {"kick.wav", "clip.MP4", "a.MID", "link.wav", "say \"it's\"\nnow.wav"})
        EXPECT_TRUE (listed.contains (name)) << name << " (patterns match without regard to case)";
    EXPECT_FALSE (listed.contains (".hidden.wav"));
    EXPECT_FALSE (listed.contains (".cache"));

    // The columns of a file and of a folder.
    const auto kick = MediaFolder::rowOf (view, "kick.wav");
    const auto file = m.folder.file ("kick.wav");
    struct stat info;
    ASSERT_EQ (stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The id is the file's inode number, so it is compared with what stat reports for the same
    // path.
    EXPECT_EQ (view.getValue (kick, "id"), juce::String (static_cast<juce::uint64> (info.st_ino)));
    EXPECT_EQ (view.getFilePath (kick), file.getFullPathName());
    EXPECT_EQ (view.getValue (kick, "isFolder"), "0");
    EXPECT_EQ (view.getValue (kick, "size"), "5");
    // Times are whole seconds given in milliseconds: 1700000000123 becomes 1700000000000. The
    // creation time below is cut the same way by dividing and multiplying by 1000.
    EXPECT_EQ (view.getValue (kick, "modificationTime"), "1700000000000");
    EXPECT_EQ (view.getValue (kick, "creationTime"),
               juce::String (file.getCreationTime().toMilliseconds() / 1000 * 1000));
    EXPECT_EQ (view.getValue (kick, "isAudioFile"), "1");
    EXPECT_EQ (view.getValue (kick, "noSuchColumn"), "");
    // A row past the end gives an empty text, just as an unknown column does.
    EXPECT_EQ (view.getValue (99, "fileName"), "");
    EXPECT_EQ (view.getValue (0, "isFolder"), "1");
    for (auto kind : {"isVideoFile", "isAudioFile", "isLiveFile", "isPictureFile", "isSequenceFile"})
        EXPECT_EQ (view.getValue (0, kind), "0") << "a folder is no media: " << kind;

    // The last argument lets hidden entries in; the same view is set up again and replaces its
    // rows.
    view.setup (m.folder.getFolder().getFullPathName(), "*.wav", {}, true, true);
    listed = MediaFolder::names (view);
    EXPECT_TRUE (listed.contains (".hidden.wav"));
    EXPECT_TRUE (listed.contains (".cache"));
}

TEST (LibraryFilesView, MediaKindsMatchTheNameAgainstThePatternsWithoutRegardToCase)
{
    MediaFolder m;
    samples::FilesView view;
    view.setup (m.folder.getFolder().getFullPathName(), "*", {}, true, false);

    struct Case
    {
        const char* name;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {"clip.MP4", "isVideoFile", "1"},    {"README", "isVideoFile", "0"},
        {"README", "isAudioFile", "0"},      {"README", "isSequenceFile", "0"},
        {"x.mp", "isVideoFile", "0"},        {"a.MID", "isSequenceFile", "1"},
        {"shader.glsl", "isLiveFile", "1"},  {"photo.JPG", "isPictureFile", "1"},
        {"notes.txt", "isPictureFile", "0"}, {"kick.wav", "isVideoFile", "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " " + c.column);
        const auto row = MediaFolder::rowOf (view, c.name);
        // Stops here if the file is not listed, since row -1 would make the column check
        // meaningless.
        ASSERT_GE (row, 0);
        EXPECT_EQ (view.getValue (row, c.column), c.expected);
    }
}

TEST (LibraryFilesView, SpecialRootsProgramKeysAndRootsThatCannotBeListed)
{
    MediaFolder m;
    samples::FilesView view;
    ChangeCounter counter;
    view.addListener (&counter);
    EXPECT_EQ (counter.changes, 1) << "a new listener hears at once";

    // The special root yields one row that stands for the file system's top folder.
    view.setRootFolder ("%THIS_PC%", true);
    ASSERT_EQ (view.getRowCount(), 1);
    EXPECT_EQ (view.getFilePath (0), "/");
    EXPECT_TRUE (view.hasAccess());

    // Keys of the program's folders fill the root.
    const auto* account = getpwuid (getuid());
    ASSERT_NE (account, nullptr);
    view.setRootFolder ("{{APP_userHomeDirectory}}/Music", false);
    // The root is read back with the key already replaced and the rest of the path, "/Music",
    // kept.
    EXPECT_EQ (view.getRootFolder(), juce::String (account->pw_dir) + "/Music");
    view.setRootFolder ("{{APP_packArtworks}}", false);
    EXPECT_EQ (
        view.getRootFolder(),
        samples::LibraryEnvironment::getDataFolder().getChildFile ("Samples/_artworks").getFullPathName());
    EXPECT_TRUE (samples::FilesView::isProgramKey ("APP_computerDrives"));
    EXPECT_TRUE (samples::FilesView::isProgramKey ("APP_friendlyNumber:12"));
    juce::StringPairArray arguments;
    // This key takes a value after a colon, so it is refused without the colon and accepted with
    // it, even when nothing follows.
    EXPECT_FALSE (samples::FilesView::setProgramArgument ("APP_friendlyNumber", arguments));
    EXPECT_TRUE (samples::FilesView::setProgramArgument ("APP_friendlyNumber:", arguments));
    EXPECT_TRUE (samples::FilesView::setProgramArgument ("APP_computerDrives", arguments));
    EXPECT_TRUE (arguments["APP_computerDrives"].endsWith ("/media/" + juce::SystemStats::getLogonName()));

    // An empty folder, a missing one, an unknown key and a relative text list nothing.
    m.folder.file ("empty").createDirectory();
    // None of these counts as refused access: hasAccess stays true even for the missing folder,
    // unlike in the list box test, which switches the store restriction on.
    const juce::String roots[] = {m.folder.file ("empty").getFullPathName(),
                                  m.folder.file ("gone").getFullPathName(), "{{APP_noSuchFolder}}/x", "beats",
                                  ""};
    for (const auto& root : roots)
    {
        SCOPED_TRACE (root);
        view.setup (root, "*", {}, true, true);
        EXPECT_EQ (view.getRowCount(), 0);
        EXPECT_TRUE (view.hasAccess());
    }
    // The counter is declared after the view and so destroyed before it; it must leave the view's
    // listeners first.
    view.removeListener (&counter);
}
