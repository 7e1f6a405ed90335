/*
 * Walks a browser of file columns through a temporary folder tree and checks which folders its
 * columns show. The fixture puts the browser in a desktop window, because columns are built only
 * once it is shown: make() shows it before initialising unless told not to, and show() can do so
 * later. Choosing a folder in the current column opens it in the next one, adding a column or
 * re-rooting the one already there. Listings come in the file system's order, so tests compare
 * sorted names or look rows up by name.
 */
#include "librarywindows/FilesColumnNavigationComponent.h"

#include "librarywindows/tests/support/BrowserTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace files_browser_test
{

// The x delimiter is needed because the text contains a bracket followed by a quote, which would
// end a plain raw string.
const char* const kFileRow =
    R"x(<cellTemplate><block id="row" onClick="pick('{{fileName}}')">{{fileName}}</block></cellTemplate>)x";

// A step rooted at the given folder that lists folders and wav files. Without the hidden flag the
// param is left out altogether, so the tests cover the default and not an explicit "false".
juce::String folderStep (const juce::String& root, bool hidden = false)
{
    return R"(<navigationStep><param name="rootDirectory" value=")" + root +
           R"("/><param name="filesFilter" value="*.wav"/>)" +
           (hidden ? R"(<param name="showHiddenFiles" value="true"/>)" : "") + kFileRow + "</navigationStep>";
}

/** music/{a/{deep/, x.wav}, b/{y.wav}, .secret/, top.wav, .hidden.wav} */
struct FolderTree
{
    FolderTree()
    {
        // The folders are made first because the files below are written into them. The dot names
        // supply a hidden folder and a hidden file next to visible ones.
        for (auto path : {"music/a/deep", "music/b", "music/.secret", "other"})
            folder.file (path).createDirectory();
        for (auto path :
             {"music/a/x.wav", "music/b/y.wav", "music/top.wav", "music/.hidden.wav", "other/o.wav"})
            folder.file (path).replaceWithText ("x");
    }

    juce::String path (const juce::String& relative) const
    {
        return folder.file (relative).getFullPathName();
    }

    testing_support::TempDirectory folder;
};

struct FilesBrowserFixture
{
    FilesBrowserFixture() { window.setBounds (0, 0, 600, 300); }

    // The window does not own the browser, so the browser is detached first and then destroyed,
    // before the tree, library and skin declared ahead of it.
    ~FilesBrowserFixture()
    {
        window.removeAllChildren();
        browser.reset();
    }

    // With shown set to false the browser has no window when it is initialised, so its steps stay
    // pending until show() is called.
    samples::FilesColumnNavigationComponent& make (const juce::String& children, bool shown = true)
    {
        browser = std::make_unique<samples::FilesColumnNavigationComponent>();
        browser->setName ("files");
        browser->setBounds (0, 0, 600, 300);
        if (shown)
            show();
        auto element =
            browser_testing::parseElement ("<filesColumnNavigation>" + children + "</filesColumnNavigation>");
        EXPECT_NE (element, nullptr);
        browser->initialise ({}, {}, nullptr, nullptr, &*element);
        return *browser;
    }

    void show()
    {
        // A JUCE component counts as showing only if it and its parents are visible and the
        // topmost one is on the desktop, so being a visible child is not enough.
        if (!window.isOnDesktop())
            window.addToDesktop (0);
        window.setVisible (true);
        window.addAndMakeVisible (*browser);
    }

    /** The entries of the column in listing order (the file system's, folders first). */
    juce::StringArray names (int column) const
    {
        juce::StringArray listed;
        auto& view = *browser->getColumn (column)->view;
        for (int row = 0; row < view.getRowCount(); ++row)
            listed.add (view.getValue (row, "fileName"));
        return listed;
    }

    /** The folders, then the files of the column, each group sorted. */
    juce::StringArray sortedNames (int column) const
    {
        juce::StringArray folders, files;
        auto& view = *browser->getColumn (column)->view;
        // Folders and files are sorted apart and then joined, which keeps the folders first. The
        // sort is case-sensitive and puts a leading dot before letters.
        for (int row = 0; row < view.getRowCount(); ++row)
            (view.getValue (row, "isFolder") == "1" ? folders : files).add (view.getValue (row, "fileName"));
        folders.sort (false);
        files.sort (false);
        folders.addArray (files);
        return folders;
    }

    /** Selects the named entry of the column, as a click would. */
    void choose (int column, const juce::String& name)
    {
        auto& list = browser->getColumn (column)->listBox->getList();
        list.updateContent();
        // Clearing the selection first makes the list box report a change even if the wanted row
        // was already selected. A name that is not listed gives row -1, which selects nothing.
        list.deselectAllRows();
        list.selectRow (names (column).indexOf (name));
    }

    browser_testing::SkinScripts skin;
    library_testing::LibraryFolder library;
    FolderTree tree;
    juce::Component window;
    std::unique_ptr<samples::FilesColumnNavigationComponent> browser;
};

} // namespace files_browser_test

using namespace files_browser_test;

TEST (LibraryFilesBrowser, WalkingDownAddsAColumnOnceAndAnotherBranchReRootsIt)
{
    FilesBrowserFixture f;
    auto& browser = f.make (folderStep (f.tree.path ("music")));
    ASSERT_EQ (browser.getNumColumns(), 1);
    EXPECT_EQ (browser.getColumn (0)->listBox->getName(), "files-" + f.tree.path ("music"));
    EXPECT_EQ (f.sortedNames (0), juce::StringArray ({"a", "b", "top.wav"})) << "hidden entries left out";

    f.choose (0, "a");
    ASSERT_EQ (browser.getNumColumns(), 2);
    EXPECT_EQ (browser.getCurrentColumn(), 1);
    EXPECT_EQ (f.sortedNames (1), juce::StringArray ({"deep", "x.wav"}));
    EXPECT_EQ (browser.getColumn (0)->listBox->getLastRowSelected(), -1);

    // Column 0 no longer navigates; walking on from column 1 adds column 2.
    f.choose (0, "b");
    EXPECT_EQ (f.sortedNames (1), juce::StringArray ({"deep", "x.wav"}));
    f.choose (1, "deep");
    ASSERT_EQ (browser.getNumColumns(), 3);

    // A file, or a folder that vanished, changes nothing.
    f.choose (1, "x.wav");
    f.tree.folder.file ("music/a/deep").deleteRecursively();
    // Opening "deep" made column 2 current. Column 1 has to be current again for the next choice
    // to get as far as looking for the deleted folder.
    browser.currentPanelChanged (1);
    f.choose (1, "deep");
    EXPECT_EQ (browser.getNumColumns(), 3);
    EXPECT_EQ (browser.getCurrentColumn(), 1);

    // "setRootFolder" re-roots the first column only and makes it current; another folder in it then
    // re-roots column 1 instead of adding one.
    browser.invokeMethod ("setRootFolder", f.tree.path ("other"));
    EXPECT_EQ (browser.getCurrentColumn(), 0);
    EXPECT_EQ (f.sortedNames (0), juce::StringArray ({"o.wav"}));
    EXPECT_EQ (f.sortedNames (1), juce::StringArray ({"deep", "x.wav"}))
        << "the cached rows until the next walk";
    browser.invokeMethod ("setRootFolder", f.tree.path ("music"));
    // Column 0 is current after setRootFolder, so "b" navigates. Column 1 exists already and is
    // re-rooted from "a" to "b", which keeps the count at three.
    f.choose (0, "b");
    EXPECT_EQ (browser.getNumColumns(), 3);
    EXPECT_EQ (f.sortedNames (1), juce::StringArray ({"y.wav"}));

    // Three columns share the 600 pixels, 200 each.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (browser.getColumn (i)->listBox->getBounds(), juce::Rectangle<int> (i * 200, 0, 200, 300));
}

TEST (LibraryFilesBrowser, AHiddenBrowserBuildsItsColumnsWhenFirstShownThenAppliesTheRootGivenBefore)
{
    FilesBrowserFixture f;
    auto& browser = f.make (R"(<accessoryComponent><block id="ignored"/></accessoryComponent>
            <param name="displayStyle" value="slider"/><accessoryComponent><block id="tools"/></accessoryComponent>)" +
                                folderStep (f.tree.path ("music")),
                            false);
    // Nothing is built while the browser is hidden: the one step waits and there are no columns
    // yet.
    EXPECT_EQ (browser.getNumColumns(), 0);
    EXPECT_EQ (browser.getNumPendingSteps(), 1);
    // Given before column 0 exists, so it has to be kept and applied once the columns are built,
    // where it takes the place of the step's "music" root.
    browser.invokeMethod ("setRootFolder", "%THIS_PC%");

    f.show();
    ASSERT_TRUE (browser.isInitialised());
    ASSERT_EQ (browser.getNumColumns(), 1);
    auto* panel = browser.getPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getPanelTitle (0), "This PC (1)");
    EXPECT_NE (panel->findChildWithID ("tools"), nullptr) << "the accessory sits in the panel's header";
    // The file name of "/" is empty, so this row is recognised by its path and has to be selected
    // by index.
    EXPECT_EQ (f.sortedNames (0), juce::StringArray ({""}));
    EXPECT_EQ (browser.getColumn (0)->view->getFilePath (0), "/");

    // The row "/" opens the file system root in a second column.
    browser.getColumn (0)->listBox->getList().updateContent();
    browser.getColumn (0)->listBox->getList().selectRow (0);
    ASSERT_EQ (browser.getNumColumns(), 2);
    EXPECT_EQ (browser.getColumn (1)->view->getRootFolder(), "/");
    EXPECT_EQ (panel->getCurrentIndex(), 1);
    // The title is the chosen row's name and the new column's row count. The name is empty here,
    // so the title starts with the space before the bracket.
    EXPECT_EQ (panel->getPanelTitle (1),
               " (" + juce::String (browser.getColumn (1)->view->getRowCount()) + ")");
    // The title check compares the count with itself and would also pass for an empty listing;
    // this makes sure that the root was read.
    EXPECT_GT (browser.getColumn (1)->view->getRowCount(), 0);
}

TEST (LibraryFilesBrowser, EachStepHidesHiddenEntriesUnlessItAsksAndWalkedColumnsKeepTheirStepsChoice)
{
    FilesBrowserFixture f;
    // Both steps have the same root, so the hidden flag is the one difference between the two
    // listings.
    auto& browser = f.make (folderStep (f.tree.path ("music"), true) + folderStep (f.tree.path ("music")));
    ASSERT_EQ (browser.getNumColumns(), 2);
    EXPECT_EQ (f.sortedNames (0), juce::StringArray ({".secret", "a", "b", ".hidden.wav", "top.wav"}));
    EXPECT_EQ (f.sortedNames (1), juce::StringArray ({"a", "b", "top.wav"}));
}

TEST (LibraryFilesBrowser, ScriptsOfARowGetItsEscapedNameAndDragsNameThePaths)
{
    FilesBrowserFixture f;
    // Written before the browser is made, so that the first listing already contains it.
    f.tree.folder.file ("music/it's \"q\".wav").replaceWithText ("x");
    auto& browser = f.make (folderStep (f.tree.path ("music")));
    auto& list = *browser.getColumn (0)->listBox;
    // Looked up by name because the row depends on the file system's order; the check below stops
    // the test before a -1 is used as a row.
    const auto row = f.names (0).indexOf ("it's \"q\".wav");
    ASSERT_GE (row, 0);

    list.listBoxItemClicked (row, browser_testing::makeClick (list));
    list.listBoxItemDoubleClicked (row, browser_testing::makeClick (list));
    EXPECT_EQ (f.skin.scripts(),
               juce::StringArray ({R"(FilesViewListBoxComponent|pick('it\u0027s \"q\".wav'))"}))
        << "no double-click script, nothing on a double click";

    juce::SparseSet<int> rows;
    // The end of a range is excluded, so this is rows 0 and 1. Which entries they are varies, so
    // the expected text is built from the view's own paths.
    rows.addRange ({0, 2});
    auto& view = *browser.getColumn (0)->view;
    EXPECT_EQ (list.getDragSourceDescription (rows).toString(),
               "filesystem:" + view.getFilePath (0) + ", " + view.getFilePath (1));
    EXPECT_TRUE (view.getFilePath (0).startsWith (f.tree.path ("music/")));
    EXPECT_EQ (list.getList().getBounds(), list.getLocalBounds())
        << "without the search bar the list fills it";
    EXPECT_FALSE (list.getGrantButton().isVisible());
}
