/*
 * Drives the developer console and its window as a user would: toolbar clicks, statements typed
 * into the command line, searches, and log lines that bring the window up. ConsoleWithScripts
 * gives a test a new console and a script manager over a recording engine, so a statement goes
 * from the command line through the manager to the engine and its answer comes back as a console
 * line. Console, window, script manager and layout manager are process-wide instances, so several
 * tests first delete what earlier ones may have left; deleting the window or the program's layout
 * manager also deletes the console.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/RecordingScriptEngine.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/tools/CustomToolbarTextEditor.h"
#include "skin/tools/DeveloperWindow.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::DeveloperConsole;
using maquillage::DeveloperWindow;
using maquillage::GuiActionManager;

namespace
{
/** A fresh console with automatic showing off, and the process's script manager over the recording
    engine, its context made. */
struct ConsoleWithScripts
{
    ConsoleWithScripts()
    {
        // The window goes first because its end takes the console with it. The script manager is
        // published once its context is made and idle, and the engine's log is emptied last, so
        // that entries found later come from the test itself.
        DeveloperWindow::deleteInstance();
        DeveloperConsole::deleteInstance();
        console = DeveloperConsole::getInstance();
        console->setAutoShow (false);
        actions.makeContext();
        EXPECT_TRUE (actions.waitUntilIdle (5000));
        GuiActionManager::setInstance (&actions);
        recording.log->clear();
    }

    ~ConsoleWithScripts()
    {
        // Withdrawn before the members are destroyed, since the process-wide pointer leads to the
        // actions member of this fixture.
        GuiActionManager::setInstance (nullptr);
        DeveloperWindow::deleteInstance();
        DeveloperConsole::deleteInstance();
    }

    // Types the statement into the command line and presses Return through its key handler.
    void enter (const juce::String& statement)
    {
        // The echo makes the text longer even for an empty statement, which adds "> " and a line
        // end, so growth together with an emptied command line shows that Return was handled. The
        // answer may still be on its way when this returns.
        const auto before = console->getText().length();
        auto& line = console->getCommandLine();
        line.setText (statement, true);
        line.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return console->getText().length() > before && line.isEmpty(); },
            std::chrono::milliseconds (1000)))
            << statement << ": [" << console->getText() << "] [" << line.getText() << "]";
    }

    void press (int keyCode) { console->getCommandLine().keyPressed (juce::KeyPress (keyCode)); }

    maquillage::CustomToolbarTextEditor& searchItem()
    {
        // Indices count positions, not item ids: position 2 holds id 4, Search. The cast to a
        // reference throws std::bad_cast if another kind of item stands there.
        return dynamic_cast<maquillage::CustomToolbarTextEditor&> (
            *console->getToolbar().getItemComponent (2));
    }

    // Declared before actions so that it is destroyed after it, keeping the recording engine in
    // place while the manager shuts down.
    skin_testing::ScopedRecordingEngine recording;
    GuiActionManager actions;
    DeveloperConsole* console = nullptr;
};
} // namespace

TEST (DeveloperTools, TheConsolesToolbarLogAndCommandLine)
{
    ConsoleWithScripts fixture;
    auto* console = fixture.console;
    EXPECT_EQ (console->getComponentID(), "DeveloperConsole");
    EXPECT_EQ (console->getName(), "DeveloperConsole");
    EXPECT_EQ (console->getBounds(), juce::Rectangle<int> (50, 50, 500, 400));
    EXPECT_EQ (console->getToolbar().getBounds(), juce::Rectangle<int> (0, 0, 500, 30));
    EXPECT_EQ (console->getOutput().getBounds(), juce::Rectangle<int> (0, 30, 500, 340));
    EXPECT_EQ (console->getCommandLine().getBounds(), juce::Rectangle<int> (0, 370, 500, 30));

    auto& toolbar = console->getToolbar();
    juce::StringArray items;
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        items.add (toolbar.getItemComponent (i)->getComponentID() + "/" +
                   toolbar.getItemComponent (i)->getName());
    EXPECT_EQ (items.joinIntoString (" "), "1/Clear 3/Reload Skin 4/Search");

    maquillage::DeveloperConsoleToolbarItemFactory factory (*console);
    juce::Array<int> all, defaults;
    factory.getAllToolbarItemIds (all);
    factory.getDefaultItemSet (defaults);
    EXPECT_EQ (all, juce::Array<int> (1, 3, 4)) << "the palette offers nothing else";
    EXPECT_EQ (defaults, juce::Array<int> (1, 3, 4));
    EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (5)), nullptr);

    auto& search = fixture.searchItem();
    EXPECT_EQ (search.getEditor().getTextToShowWhenEmpty(), "search");
    int preferred = 0, minimum = 0, maximum = 0;
    // The second argument says whether the toolbar is vertical: a horizontal one gives the item
    // 150 pixels by preference and at least 80, while for a vertical one the item declines to be
    // shown.
    EXPECT_TRUE (search.getToolbarItemSizes (30, false, preferred, minimum, maximum));
    EXPECT_EQ (juce::Array<int> (preferred, minimum, maximum), juce::Array<int> (150, 80, 10000));
    EXPECT_FALSE (search.getToolbarItemSizes (30, true, preferred, minimum, maximum));
    EXPECT_LE (search.getEditor().getHeight(), 22);
}

TEST (DeveloperTools, StatementsAreEchoedRunUnderConsoleAndAnswered)
{
    ConsoleWithScripts fixture;
    // The engine answers from this table. An empty answer, as for quiet(), prints no answer line,
    // while the empty statement, which has no entry here, prints "< undefined".
    fixture.recording.log->answers["1 + 1"] = "2";
    fixture.recording.log->answers["quiet()"] = "";

    fixture.enter ("1 + 1");
    fixture.enter ("");
    fixture.enter ("quiet()");
    fixture.enter ("throw 'boom'");
    fixture.enter ("1 + 1");
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return fixture.console->getText().contains ("Filename: native:console"); }));

    const auto text = fixture.console->getText();
    EXPECT_TRUE (text.startsWith ("> 1 + 1\n< 2\n> \n< undefined\n> quiet()\n> throw 'boom'\n")) << text;
    EXPECT_TRUE (text.contains ("\n> 1 + 1\n< 2\n")) << "the console goes on after a failing statement";
    EXPECT_EQ (fixture.console->getLineColour (0), juce::Colours::white);
    // Each run adds the file name and the statement, so the empty statement shows as two bars in a
    // row.
    EXPECT_EQ (fixture.recording.log->entries().joinIntoString ("|"),
               "native:console|1 + 1|native:console||native:console|quiet()|native:console|throw 'boom'|"
               "native:console|1 + 1");

    GuiActionManager::setInstance (nullptr);
    fixture.console->clear();
    fixture.enter ("2 + 2");
    EXPECT_EQ (fixture.console->getText(), "> 2 + 2\n") << "no scripting, only the echo";
}

TEST (DeveloperTools, TheCommandLineBrowsesItsHistory)
{
    ConsoleWithScripts fixture;
    auto& line = fixture.console->getCommandLine();

    line.setText ("typing", false);
    EXPECT_TRUE (line.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (line.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (line.getText(), "typing") << "no history: the keys change nothing";
    line.clear();

    for (auto statement : {"first", "second", "third"})
        fixture.enter (statement);

    // Up walks back from the newest and stays on the oldest, which is why the fourth press shows
    // "first" again.
    juce::StringArray shown;
    for (int i = 0; i < 4; ++i)
    {
        fixture.press (juce::KeyPress::upKey);
        shown.add (line.getText());
    }
    EXPECT_EQ (shown.joinIntoString (" "), "third second first first");

    // From "first" the presses go to "second", to "third" and then past the newest entry.
    for (int i = 0; i < 3; ++i)
        fixture.press (juce::KeyPress::downKey);
    EXPECT_EQ (line.getText(), "") << "down from the newest empties the line";

    // With the three statements above that makes 63 entries for a history of 50: the oldest 13
    // drop out, namely those three and statements 0 to 9.
    for (int i = 0; i < 60; ++i)
        fixture.enter ("statement " + juce::String (i));
    EXPECT_EQ (line.getHistory().size(), 50);
    EXPECT_EQ (line.getHistory()[0], "statement 10");
    fixture.press (juce::KeyPress::upKey);
    EXPECT_EQ (line.getText(), "statement 59") << "browsing starts from the end again";

    // Position 0 is Clear. triggerClick() posts the click instead of running it, so the result has
    // to be waited for.
    fixture.console->getToolbar().getItemComponent (0)->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return fixture.console->getText().isEmpty(); }));
    EXPECT_EQ (line.getHistory().size(), 50) << "Clear keeps the history";
}

TEST (DeveloperTools, SearchHighlightsMatchesAndReturnWalksForward)
{
    ConsoleWithScripts fixture;
    auto* console = fixture.console;
    for (auto line : {"alpha beta", "Beta gamma", "beta delta"})
        console->log (line, 1);

    auto& search = fixture.searchItem().getEditor();
    // setText (text, false) sends no change message, so the listener's method is called directly
    // and the highlight is up to date when type returns.
    const auto type = [&] (const juce::String& text)
    {
        search.setText (text, false);
        console->textEditorTextChanged (search);
    };

    type ("beta");
    // The three lines have 11 characters each with their line ends, 33 together: lower-case
    // matches start at 6 and 22, and the capitalised word at 11 is passed over.
    EXPECT_EQ (console->getOutput().getHighlightedRegion(), juce::Range<int> (6, 10));
    console->textEditorReturnKeyPressed (search);
    EXPECT_EQ (console->getOutput().getHighlightedRegion(), juce::Range<int> (22, 26)) << "case-sensitive";
    console->textEditorReturnKeyPressed (search);
    const auto length = console->getText().length();
    // Past the last match the highlight collapses to an empty range at the end, 33; the next
    // Return finds the first match again.
    EXPECT_EQ (console->getOutput().getHighlightedRegion(), juce::Range<int> (length, length));
    console->textEditorReturnKeyPressed (search);
    EXPECT_EQ (console->getOutput().getHighlightedRegion(), juce::Range<int> (6, 10))
        << "from the start again";

    type ("missing");
    EXPECT_EQ (console->getOutput().getHighlightedRegion(), juce::Range<int> (length, length));
    EXPECT_EQ (console->getOutput().getCaretPosition(), length);

    type ("");
    EXPECT_EQ (console->getOutput().getHighlightedRegion(), juce::Range<int> (0, 0));

    console->log ("aXb", 1);
    // The log is 33 characters long before "aXb", so the match is expected from 33 to 36.
    type ("a\nb");
    console->textEditorReturnKeyPressed (search);
    const auto at = console->getText().indexOf ("aXb");
    EXPECT_EQ (console->getOutput().getHighlightedRegion(), juce::Range<int> (at, at + 3))
        << "\"\\n\" read as X";
}

TEST (DeveloperTools, LinesBringUpTheWindowWhichHidesOnClose)
{
    DeveloperWindow::deleteInstance();
    DeveloperConsole::deleteInstance();
    auto* console = DeveloperConsole::getInstance();
    ASSERT_TRUE (console->isAutoShown());
    // getInstanceWithoutCreating() is used for such checks because getInstance() would itself make
    // the window.
    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), nullptr);

    console->log ("first", 1);
    auto* window = DeveloperWindow::getInstanceWithoutCreating();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getComponentID(), "DeveloperWindow");
    EXPECT_EQ (window->getName(), "DeveloperWindow");
    EXPECT_EQ (window->getDesktopWindowStyleFlags(), 505);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    auto& tabs = window->getTabs();
    EXPECT_EQ (tabs.getOrientation(), juce::TabbedButtonBar::TabsAtLeft);
    EXPECT_EQ (tabs.getTabbedButtonBar().getThickness(), 0);
    EXPECT_EQ (tabs.getTabNames()[0], "Console");
    EXPECT_EQ (tabs.getTabBackgroundColour (0), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (tabs.getCurrentContentComponent(), console);
    EXPECT_EQ (window->getBounds().getWidth(), 500);

    window->userTriedToCloseWindow();
    EXPECT_FALSE (window->isVisible());
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), window) << "it only hides";

    console->log ("second", 3);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (console->getText(), "first\nsecond\n");

    // The toggle goes by the window's present state: hidden by the first call, shown again by the
    // second.
    console->toggleVisibility();
    EXPECT_FALSE (window->isOnDesktop());
    console->toggleVisibility();
    EXPECT_TRUE (window->isOnDesktop());

    // The window's end takes the console with it; later calls make new ones.
    DeveloperWindow::deleteInstance();
    EXPECT_EQ (DeveloperConsole::getInstanceWithoutCreating(), nullptr);
    auto* again = DeveloperConsole::getInstance();
    ASSERT_NE (again, nullptr);
    again->setAutoShow (false);
    again->log ("quiet", 4);
    // Without automatic showing even a level 4 line makes no window.
    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), nullptr);
    DeveloperConsole::deleteInstance();
}

TEST (DeveloperTools, TheProgramsLayoutManagerTakesTheToolsWithIt)
{
    // A manager left by an earlier test would keep its console settings: this one starts from none.
    maquillage::LayoutManager::deleteInstance();
    DeveloperWindow::deleteInstance();
    DeveloperConsole::deleteInstance();
    auto* layout = maquillage::LayoutManager::getInstance();
    auto* console = DeveloperConsole::getInstance();
    ASSERT_NE (console, nullptr);
    EXPECT_FALSE (console->isAutoShown()) << "the layout manager switches it off";
    console->log ("quiet", 4);
    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), nullptr);
    // Made here so that both tools exist when the other layout manager goes, and the checks after
    // it can tell that it left them.
    ASSERT_NE (DeveloperWindow::getInstance(), nullptr);

    {
        // Another layout manager leaves them alone.
        maquillage::LayoutManager other;
    }
    EXPECT_NE (DeveloperWindow::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (DeveloperConsole::getInstanceWithoutCreating(), console);

    // A console made again while the layout manager runs stays quiet too.
    DeveloperWindow::deleteInstance();
    ASSERT_EQ (DeveloperConsole::getInstanceWithoutCreating(), nullptr);
    EXPECT_FALSE (DeveloperConsole::getInstance()->isAutoShown());
    ASSERT_NE (DeveloperWindow::getInstance(), nullptr);

    juce::ignoreUnused (layout);
    maquillage::LayoutManager::deleteInstance();
    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (DeveloperConsole::getInstanceWithoutCreating(), nullptr);
    // The console can be built again after the layout manager's end; it and the window are then
    // removed for the tests that follow.
    EXPECT_NE (DeveloperConsole::getInstance(), nullptr);
    DeveloperWindow::deleteInstance();
    DeveloperConsole::deleteInstance();
}

TEST (DeveloperTools, ReloadSkinRebuildsTheProgramsSkinKeepingItsValues)
{
    auto* layout = maquillage::LayoutManager::getInstance();
    auto* source = new skin_testing::MemorySkinSource (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml", R"(<application><body><block id="box"/></body></application>)"}});
    ASSERT_EQ (layout->loadSkin (source, -1, true, true, true, nullptr), 0);
    // Set after the load and absent from the skin's files, so the last check depends on the reload
    // preserving it.
    source->setKeywordParameterValue ("shade", "dark");
    // A SafePointer turns null when its component is deleted, which is how the test sees that the
    // reload built new components rather than keeping the old box.
    const juce::Component::SafePointer<juce::Component> oldBox (layout->getComponent ("box", false));
    ASSERT_NE (oldBox, nullptr);

    auto* console = DeveloperConsole::getInstance();
    auto* reloadButton = dynamic_cast<juce::Button*> (console->getToolbar().getItemComponent (1));
    ASSERT_NE (reloadButton, nullptr);
    EXPECT_EQ (reloadButton->getName(), "Reload Skin");
    reloadButton->triggerClick();

    ASSERT_TRUE (testing_support::waitUntil ([&] { return oldBox == nullptr; }));
    EXPECT_NE (layout->getComponent ("box", false), nullptr);
    EXPECT_EQ (source->getKeywordParameterValue ("shade"), "dark");
    layout->clear (true, true, true, true);
    maquillage::LayoutManager::deleteInstance();
}

TEST (DeveloperTools, AnErrorLineBringsTheConsoleForwardWithTheFocus)
{
    DeveloperWindow::deleteInstance();
    DeveloperConsole::deleteInstance();
    auto* console = DeveloperConsole::getInstance();
    ASSERT_TRUE (console->isAutoShown());

    console->log ("a warning", 3);
    auto* window = DeveloperWindow::getInstanceWithoutCreating();
    ASSERT_NE (window, nullptr);
    // A level 3 line shows the window but leaves the focus alone. Passing true counts a focused
    // child too, so focus in the command line would be noticed.
    EXPECT_FALSE (console->hasKeyboardFocus (true));

    console->log ("an error", 4);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return console->hasKeyboardFocus (true); }))
        << "the focused component: "
        << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                ? juce::Component::getCurrentlyFocusedComponent()->getName()
                : juce::String ("none"));
    DeveloperWindow::deleteInstance();
    DeveloperConsole::deleteInstance();
}
