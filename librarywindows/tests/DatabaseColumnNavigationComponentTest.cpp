/*
 * Builds a column browser from step XML over a small in-memory set of tracks and checks how a
 * choice in one column restricts the next. The fixture adds four tracks, and make() wraps the step
 * strings in a browser element, initialises and sizes the browser, drains the message queue and
 * refreshes the lists. Tests then select rows through the list boxes and read the results from the
 * views, the current column index and the slider panel's titles. The views belong to the library,
 * so a browser has to be destroyed before the library it reads.
 */
#include "librarywindows/DatabaseColumnNavigationComponent.h"

#include "librarywindows/ComponentTypes.h"
#include "librarywindows/tests/support/BrowserTestSupport.h"

#include "skin/tests/support/MemorySkinSource.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace database_browser_test
{

const char* const kStepRow = R"(<cellTemplate><block id="row">{{name}}</block></cellTemplate>)";

// A step listing the sample types, shown by name. With the wildcard param the extra row takes row
// 0 and moves the types down by one, so "fx" is row 2 with it and row 1 without. The value " yes"
// has a leading space and still has to switch the row on.
juce::String typesStep (bool wildcard)
{
    return juce::String (R"(<navigationStep><param name="tableName" value="sampleType"/>
        <param name="filterColumn" value="name"/>)") +
           (wildcard ? R"(<param name="includeWildcardEntry" value=" yes" text="All types"/>)" : "") +
           kStepRow + "</navigationStep>";
}

// A step listing tracks. The navigation column is the one compared with the row chosen in the step
// before: "typeId" keeps the tracks of a chosen type, "sampleTracks.id" keeps the single track
// chosen.
juce::String tracksStep (const juce::String& navigationColumn)
{
    return R"(<navigationStep><param name="tableName" value="sampleTracks"/>
        <param name="navigationColumn" value=")" +
           navigationColumn + R"("/><param name="filterColumn" value="name"/>
        <param name="whereQuery" value="1" feature="NeverOn"/>)" +
           kStepRow + "</navigationStep>";
}

struct DatabaseBrowserFixture
{
    DatabaseBrowserFixture()
    {
        // Type 2 gets two tracks while types 1 and 3 get one each, so a filtered row count tells
        // "fx" from the others. Only the first pair names its type; the braced ones after it take
        // the same type.
        for (auto [name, type] : {std::pair{"loop a", 1}, {"fx a", 2}, {"fx b", 2}, {"drum a", 3}})
            library.addTrack (name, type);
    }

    // Replaces any earlier browser, so a reference returned before is dead after a second call.
    // The default width of 301 does not divide by three, which lets the layout check see that the
    // spare pixel is left over.
    samples::DatabaseColumnNavigationComponent& make (const juce::String& children, int width = 301)
    {
        browser = std::make_unique<samples::DatabaseColumnNavigationComponent>();
        browser->setName ("library");
        auto element = browser_testing::parseElement ("<databaseColumnNavigation>" + children +
                                                      "</databaseColumnNavigation>");
        EXPECT_NE (element, nullptr);
        browser->initialise ({}, {}, nullptr, nullptr, &*element);
        browser->setSize (width, 200);
        testing_support::drainMessages();
        updateLists();
        return *browser;
    }

    // A JUCE list box keeps the row count of its last updateContent() and ignores a selection
    // beyond it. Rows a view has gained since then could not be selected without this.
    void updateLists()
    {
        for (int i = 0; i < browser->getNumColumns(); ++i)
            browser->getColumn (i)->listBox->getList().updateContent();
    }

    /** Selects the row of the column, as a click would. */
    void choose (int column, int row)
    {
        updateLists();
        browser->getColumn (column)->listBox->getList().selectRow (row);
    }

    /** The names listed by the column. */
    juce::StringArray names (int column) const
    {
        juce::StringArray listed;
        // Reads the view and not the list box, so the names are current even when the list box has
        // not been updated.
        auto* view = browser->getColumn (column)->view;
        for (int row = 0; row < view->getRowCount(); ++row)
            listed.add (view->getValue (row, "name"));
        return listed;
    }

    browser_testing::SkinScripts skin;
    browser_testing::OpenLibrary library;
    // Declared last and so destroyed first, while the library that owns its views and the skin are
    // still there.
    std::unique_ptr<samples::DatabaseColumnNavigationComponent> browser;
};

} // namespace database_browser_test

using namespace database_browser_test;

// Three chained steps: the type chosen in column 0 filters column 1 by typeId, and the track
// chosen there filters column 2 by id.
TEST (LibraryDatabaseBrowser, ChoosingARowRestrictsTheNextColumnAndOnlyTheCurrentColumnNavigates)
{
    DatabaseBrowserFixture f;
    auto& browser = f.make (typesStep (true) + tracksStep ("typeId") + tracksStep ("sampleTracks.id"));
    ASSERT_EQ (browser.getNumColumns(), 3);
    EXPECT_EQ (browser.getColumn (1)->listBox->getName(), "library-sampleTracks");
    EXPECT_EQ (browser.getColumn (0)->view->getRowCount(), 5) << "the wildcard row and four types";
    EXPECT_EQ (f.names (1).size(), 4) << "no restriction before a choice";

    // A choice in a column that is not the current one changes nothing.
    f.choose (1, 0);
    // Column 0 is still current, so the selection in column 1 neither moves the browser on nor
    // filters column 2, which keeps its four tracks.
    EXPECT_EQ (browser.getCurrentColumn(), 0);
    EXPECT_EQ (f.names (2).size(), 4);

    f.choose (0, 2); // "fx"
    EXPECT_EQ (browser.getCurrentColumn(), 1);
    EXPECT_EQ (f.names (1), juce::StringArray ({"fx a", "fx b"}));
    EXPECT_EQ (browser.getColumn (0)->listBox->getLastRowSelected(), -1) << "deselected for the next choice";

    // Column 0 no longer navigates; column 1 re-filters column 2 only.
    f.choose (0, 1);
    EXPECT_EQ (f.names (1), juce::StringArray ({"fx a", "fx b"}));
    // Column 1 now lists "fx a" and "fx b", so row 1 is "fx b" and its id leaves one track in
    // column 2.
    f.choose (1, 1);
    EXPECT_EQ (browser.getCurrentColumn(), 2);
    EXPECT_EQ (f.names (2), juce::StringArray ({"fx b"}));

    // The last column never navigates.
    f.choose (2, 0);
    EXPECT_EQ (browser.getCurrentColumn(), 2);

    // Three columns in 301 pixels are 100 pixels wide each, and no title was set.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (browser.getColumn (i)->listBox->getBounds(), juce::Rectangle<int> (i * 100, 0, 100, 200));
}

TEST (LibraryDatabaseBrowser, TheSliderTitlesCountTheRowsAndGoingBackLetsAColumnNavigateAgain)
{
    DatabaseBrowserFixture f;
    // The slider param stands after the types step, so column 0 stays a plain child of the browser
    // and the two track steps go to the panel. Both are named sampleTracks and therefore share one
    // page.
    auto& browser = f.make (typesStep (true) + R"(<param name="displayStyle" value="slider"/>)" +
                            tracksStep ("typeId") + tracksStep ("sampleTracks.id"));
    ASSERT_EQ (browser.getNumColumns(), 3);
    auto* panel = browser.getPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (browser.getColumn (0)->listBox->getParentComponent(), &browser)
        << "a display style affects only the steps after it";
    EXPECT_EQ (panel->getNumPanels(), 1) << "a second page named sampleTracks is the first one";
    EXPECT_EQ (panel->getBounds(), browser.getLocalBounds());

    // The first column is not in the panel: the panel's page 0 is the tracks column 1.
    f.choose (0, 3); // "drum"
    EXPECT_EQ (browser.getCurrentColumn(), 1);
    EXPECT_EQ (panel->getPanelTitle (1), "") << "out of the panel's pages";
    EXPECT_EQ (f.names (1), juce::StringArray ({"drum a"}));

    // The panel going back makes column 0 current; choosing the wildcard row lifts the restriction.
    browser.currentPanelChanged (0);
    f.choose (0, 0);
    EXPECT_EQ (browser.getCurrentColumn(), 1);
    // The wildcard row replaces the "drum" restriction instead of adding to it: one track becomes
    // four again.
    EXPECT_EQ (f.names (1).size(), 4);
}

TEST (LibraryDatabaseBrowser, SliderPagesAreTitledByTheChosenRowAndItsNextColumnsCount)
{
    DatabaseBrowserFixture f;
    // Here the slider param comes first, so both steps become pages. There is no wildcard row,
    // which puts "fx" in row 1.
    auto& browser =
        f.make (R"(<param name="displayStyle" value="slider"/>)" + typesStep (false) + tracksStep ("typeId"));
    auto* panel = browser.getPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_EQ (panel->getNumPanels(), 2);
    EXPECT_EQ (panel->getPanelTitle (0), "sampleType");

    f.choose (0, 1); // "fx"
    // The title joins the chosen row's name with the row count of the column it filtered: type 2
    // has "fx a" and "fx b", hence 2.
    EXPECT_EQ (panel->getPanelTitle (1), "fx (2)");
    EXPECT_EQ (panel->getCurrentIndex(), 1);
    EXPECT_EQ (browser.getCurrentColumn(), 1);

    // Back with the panel, the same row again re-filters the next column.
    panel->showPanel (0);
    EXPECT_EQ (browser.getCurrentColumn(), 0);
    f.library.addTrack ("fx c", 2);
    // The same row can be chosen twice because a column is deselected after it navigates; a list
    // box reports no change for a row that is still selected. The new count of 3 shows that the
    // query ran again.
    f.choose (0, 1);
    EXPECT_EQ (panel->getPanelTitle (1), "fx (3)");
    EXPECT_EQ (browser.getCurrentColumn(), 1);
}

TEST (LibraryDatabaseBrowser, StepsWithoutATemplateOrALibraryAddNoColumn)
{
    DatabaseBrowserFixture f;
    // The first step has no cell template, the param has no name and the last element is unknown.
    // They are skipped without stopping the parse, so the valid step after them still gives one
    // column.
    auto& browser = f.make (R"(<navigationStep><param name="tableName" value="sampleType"/></navigationStep>
        <param value="slider"/><unknown/>)" +
                            typesStep (false));
    EXPECT_EQ (browser.getNumColumns(), 1);
    EXPECT_EQ (browser.getPanel(), nullptr) << "a param without a name is skipped";

    // The views belong to the library: the browser goes before it.
    f.browser.reset();
    samples::Collection::deleteInstance();
    samples::DatabaseColumnNavigationComponent withoutLibrary;
    auto element = browser_testing::parseElement ("<databaseColumnNavigation>" + typesStep (false) +
                                                  "</databaseColumnNavigation>");
    // Creates a fresh instance after the deletion above. The step used here is the one that gave a
    // column before, so the missing library is what keeps the count at 0.
    samples::Collection::getInstance(); // a collection without an open library
    withoutLibrary.initialise ({}, {}, nullptr, nullptr, &*element);
    EXPECT_EQ (withoutLibrary.getNumColumns(), 0);
}

TEST (LibraryDatabaseBrowser, TheSkinBuildsARegisteredBrowserFromItsElement)
{
    DatabaseBrowserFixture f;
    // Has to come before loadSkin(), which can build the databaseColumnNavigation element only
    // once its type is registered.
    samples::registerComponentTypes();
    // The skin manager owns the source once loaded, and deletes it when the skin is released.
    auto* source = new skin_testing::MemorySkinSource (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml", "<application><body><databaseColumnNavigation id=\"browser\">" +
                                     typesStep (false) + tracksStep ("typeId") +
                                     "</databaseColumnNavigation></body></application>"}});
    juce::Component host;
    host.setSize (400, 300);
    f.skin.manager->setHostComponent (&host);
    ASSERT_EQ (f.skin.manager->loadSkin (source, -1, true, true, true, nullptr), 0);

    auto nodes = f.skin.manager->getComponents ("browser");
    ASSERT_EQ (nodes.size(), 1);
    auto* browser = dynamic_cast<samples::DatabaseColumnNavigationComponent*> (nodes[0]->getComponent());
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getNumColumns(), 2);
    // The element's id becomes the component's name, and the list box name is that plus the step's
    // table.
    EXPECT_EQ (browser->getColumn (0)->listBox->getName(), "browser-sampleType");
    // The host is a local declared after the fixture and is destroyed before it, so the skin's
    // components are cleared and the host is detached from the manager while it still exists.
    f.skin.manager->clear (true, true, true, true);
    f.skin.manager->setHostComponent (nullptr);
}
