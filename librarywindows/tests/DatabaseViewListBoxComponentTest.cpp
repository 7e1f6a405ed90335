/*
 * Exercises a list box that shows a database view through an XML row template: its sort and filter
 * selectors, the delayed search, the filling of rows, the scripts run on clicks and the
 * description of dragged rows. The fixture creates the view on the test library's database, and
 * makeList() attaches a new list to it. Most checks read the view's rows, the list's child
 * components or the scripts recorded by the skin. The list has to go before its view is deleted,
 * and the view before the library closes.
 */
#include "librarywindows/DatabaseViewListBoxComponent.h"

#include "librarywindows/tests/support/BrowserTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace database_list_box_test
{

struct ListFixture
{
    ListFixture()
    {
        view = library.database->createView();
        // "bpm" is the column the search text is matched against, which the typing test depends
        // on; rows are identified by sampleTracks.id.
        view->setQuery ("sampleTracks", {}, {}, {}, {"bpm"}, "sampleTracks.id", true, {}, {}, false);
    }

    // The members' own destruction would come too late: the view is a raw pointer that has to be
    // given back to the database, and the list still uses it until it is reset.
    ~ListFixture()
    {
        list.reset();
        library.database->deleteView (view);
    }

    // The template and the search bar are set before the view is attached, and the messages are
    // drained so that work posted by the attachment is done before a test looks. A second call
    // destroys the list returned by the first.
    samples::DatabaseViewListBoxComponent& makeList (const juce::String& cellTemplate)
    {
        list = std::make_unique<samples::DatabaseViewListBoxComponent> (view);
        list->setCellTemplate (cellTemplate);
        list->setSearchBarVisible (true);
        list->attachView();
        list->setSize (400, 300);
        testing_support::drainMessages();
        return *list;
    }

    browser_testing::SkinScripts skin;
    browser_testing::OpenLibrary library;
    samples::DatabaseView* view = nullptr;
    std::unique_ptr<samples::DatabaseViewListBoxComponent> list;
};

// Counts content changes alone, so that a test can tell one refresh from several.
struct ContentCounter : samples::DatabaseView::Listener
{
    void databaseViewContentChanged (samples::DatabaseView*) override { ++changes; }
    void databaseViewQueryChanged (samples::DatabaseView*) override {}
    int changes = 0;
};

// The raw string needs its x delimiter because the template itself contains a bracket followed by
// a quote. The name appears once in double and once in single quotes, so both kinds have to be
// escaped in a value.
const char* const kRowTemplate =
    R"x(<block id="row" onClick="pick({{id}})" onDblClick="open(&quot;{{name}}&quot;, '{{name}}')">{{name}} {{APP_databaseSeparator}}</block>)x";

} // namespace database_list_box_test

using namespace database_list_box_test;

TEST (LibraryDatabaseListBox, SortEntriesBecomeAscendingAndDescendingItemsWithTheirClauses)
{
    ListFixture f;
    auto& list = f.makeList (kRowTemplate);
    // An entry is either "label:column" or a bare column that is its own label. Both give two
    // items, so two entries make four.
    list.setSortColumns ({"Name:name", "bpm"});

    auto& sort = list.getSortSelector();
    ASSERT_EQ (sort.getNumItems(), 4);
    EXPECT_EQ (sort.getItemText (0), "Name ASC");
    EXPECT_EQ (sort.getItemText (1), "Name DESC");
    EXPECT_EQ (sort.getItemText (2), "bpm ASC");
    EXPECT_EQ (sort.getItemText (3), "bpm DESC");
    EXPECT_EQ (list.getSortClauses(), juce::StringArray ({"name ASC", "name DESC", "bpm ASC", "bpm DESC"}));

    // The first clause takes effect shortly after: the rows come sorted by name.
    f.library.addTrack ("b", 1);
    f.library.addTrack ("a", 1);
    testing_support::drainMessages();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return f.view->getValue (0, "name") == "a"; }));
    // Item ids start at 1, so id 2 is the second item, "Name DESC". The synchronous notification
    // applies it before the next line reads the view.
    sort.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (f.view->getValue (0, "name"), "b");
}

TEST (LibraryDatabaseListBox, WithoutFilterEntriesTheFilterSelectorIsHiddenAndTheSearchFieldWider)
{
    ListFixture f;
    auto& list = f.makeList (kRowTemplate);
    list.setSortColumns ({"Name:name"});
    list.setUserFilterableColumns ({"All:", "Fast:bpm > 120"});
    EXPECT_TRUE (list.getFilterSelector().isVisible());
    // Of the 400 pixels the sort selector takes 100 and the filter selector 60, leaving 240 for
    // the search field. The clear button ends at 215 + 20 = 235, 5 pixels inside the field.
    EXPECT_EQ (list.getSearchField().getBounds(), juce::Rectangle<int> (0, 0, 400 - 100 - 60, 30));
    EXPECT_EQ (list.getFilterSelector().getBounds(), juce::Rectangle<int> (340, 0, 60, 30));
    EXPECT_EQ (list.getClearButton().getBounds(), juce::Rectangle<int> (215, 5, 20, 20));
    // "All:" has nothing after the colon and gives an empty clause, which is how an entry stands
    // for no filter.
    EXPECT_EQ (list.getUserFilters(), juce::StringArray ({"", "bpm > 120"}));

    list.setUserFilterableColumns ({});
    EXPECT_FALSE (list.getFilterSelector().isVisible());
    EXPECT_EQ (list.getSearchField().getWidth(), 400 - 100);
    // The bar's 30 pixels come off the top: 300 - 30 = 270. Once the bar is hidden the list gets
    // them back.
    EXPECT_EQ (list.getList().getBounds(), juce::Rectangle<int> (0, 30, 400, 270));

    list.setSearchBarVisible (false);
    EXPECT_EQ (list.getList().getBounds(), list.getLocalBounds());
}

TEST (LibraryDatabaseListBox, TypingRefreshesOncePerPauseAndClearingAtOnceLeavingOutNullRows)
{
    ListFixture f;
    f.library.addTrack ("fast", 1, 128.0);
    f.library.addTrack ("unknown tempo", 1);
    // The tempo is set to NULL by SQL so that the empty search at the end has a row it cannot
    // match.
    ASSERT_TRUE (f.library.database->getConnection()->execute (
        "UPDATE sampleTracks SET bpm = NULL WHERE name = 'unknown tempo';"));
    auto& list = f.makeList (kRowTemplate);
    ContentCounter counter;
    f.view->addListener (&counter);
    counter.changes = 0;

    auto& field = list.getSearchField();
    // Three changes in a row without running the message loop, as fast typing would give; they
    // have to end in one refresh.
    for (auto text : {"1", "12", "128"})
        field.setText (text, true);
    EXPECT_EQ (counter.changes, 0) << "nothing before the pause";
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.changes > 0; }));
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (f.view->getRowCount(), 1);

    counter.changes = 0;
    // Calls the handler directly, as a click on the clear button would.
    list.buttonClicked (&list.getClearButton());
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 1) << "an empty text applies without the pause";
    // In SQL a NULL compared with LIKE gives NULL, which does not count as a match even for a
    // pattern that accepts any text.
    EXPECT_EQ (f.view->getRowCount(), 1) << "LIKE '%%' leaves out the row whose bpm is NULL";
    // The counter is destroyed before the fixture's view, which would otherwise keep a pointer to
    // it.
    f.view->removeListener (&counter);
}

TEST (LibraryDatabaseListBox, RowsAreFilledFromTheTemplateAndScriptsGetEscapedValues)
{
    ListFixture f;
    f.library.addTrack ("Kick", 1);
    // Holds the characters that could end or break a script string: a single quote, a double
    // quote, a backslash and a newline.
    f.library.addTrack ("Rock'n\"roll\\\n", 2);
    auto& list = f.makeList (kRowTemplate);
    ASSERT_EQ (list.getNumRows(), 2);
    EXPECT_TRUE (list.getTemplateKeys().contains ("id"));

    std::unique_ptr<juce::Component> row (list.refreshComponentForRow (0, false, nullptr));
    auto* node = dynamic_cast<maquillage::LayoutComponent*> (row.get());
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (node->getOwnText(), "Kick :");

    // A recycled component is refilled with another row's values.
    EXPECT_EQ (list.refreshComponentForRow (1, false, row.get()), row.get());
    EXPECT_EQ (node->getOwnText(), "Rock'n\"roll\\\n :");
    EXPECT_FALSE (f.library.database->isInTransaction());

    const auto click = browser_testing::makeClick (list);
    list.listBoxItemClicked (0, click);
    list.listBoxItemDoubleClicked (1, click);
    const auto scripts = f.skin.scripts();
    EXPECT_TRUE (scripts.contains ("DatabaseViewListBoxComponent|pick(1)")) << scripts.joinIntoString ("\n");
    EXPECT_TRUE (scripts.contains (
        R"(DatabaseViewListBoxComponent|open("Rock\u0027n\"roll\\\n", 'Rock\u0027n\"roll\\\n'))"))
        << scripts.joinIntoString ("\n");
}

TEST (LibraryDatabaseListBox, ARowWithoutADoubleClickScriptDoesNothingAndABrokenTemplateBuildsNoRows)
{
    ListFixture f;
    f.library.addTrack ("Kick", 1);
    auto& list = f.makeList (R"(<block id="row">{{name}}</block>)");
    const auto click = browser_testing::makeClick (list);
    list.listBoxItemDoubleClicked (0, click);
    list.listBoxItemClicked (0, click);
    const auto before = f.skin.scripts();
    EXPECT_FALSE (before.joinIntoString ("\n").contains ("DatabaseViewListBoxComponent"));

    // The broken XML replaces the working template instead of leaving it in use, so neither a row
    // nor a template component is available afterwards.
    list.setCellTemplate ("<block id=\"row\">{{name}}</blo");
    EXPECT_EQ (list.refreshComponentForRow (0, false, nullptr), nullptr);
    EXPECT_EQ (list.getTemplateComponent(), nullptr);
}

TEST (LibraryDatabaseListBox, DraggedRowsAreDescribedByTableAndIds)
{
    ListFixture f;
    for (int i = 1; i <= 40; ++i)
        f.library.addTrack ("track " + juce::String (i), 1);
    auto& list = f.makeList (kRowTemplate);
    ASSERT_EQ (list.getNumRows(), 40);

    juce::SparseSet<int> rows;
    for (int row : {39, 11, 14})
        rows.addRange ({row, row + 1});
    // Rows count from 0 and ids from 1, so rows 11, 14 and 39 are ids 12, 15 and 40. The set keeps
    // its rows in ascending order, whatever order they were added in.
    EXPECT_EQ (list.getDragSourceDescription (rows).toString(), "sampleTracks:12, 15, 40");
}
