/*
 * Drives the debug window of a LayoutManager from the outside: its layout, its two source lists,
 * its buttons and the keys of its commands. Most tests build a DebuggedSkin, load it, act on a row
 * or button and then read the state back from the skin's manager. A switch or button changes state
 * in two steps, an entry written at once and a reload command handled later by the message loop,
 * so tests pump messages before checking reload results. Two tests wire a manager by hand instead,
 * one to record raw command ids and one to supply a host component.
 */
#include "skin/tests/support/DebuggedSkins.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/tools/StyleSourceOptionComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::LayoutDebugWindow;
using maquillage::LayoutManager;
using maquillage::StyleSourceOptionComponent;
using skin_testing::DebuggedSkin;

namespace debug_window_test
{
/** A command target that records what it is asked to perform. */
struct RecordingTarget : juce::ApplicationCommandTarget
{
    // Ending the chain here means a command is either performed by this target or by nobody in the
    // chain.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }

    void getAllCommands (juce::Array<juce::CommandID>& commands) override
    {
        // The range is 8193 to 8198 in decimal, the form in which the button test compares the
        // ids.
        for (int id = 0x2001; id <= 0x2006; ++id)
            commands.add (id);
    }

    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // The id itself serves as the short name, and no default key is added, so commands reach
        // this target only by direct invocation.
        info.setInfo (juce::String (id), {}, "Layout", 0);
    }

    bool perform (const InvocationInfo& info) override
    {
        // Ids are appended in the order of arrival and repeats are kept, so the array shows both
        // sequence and number of invocations.
        performed.add (info.commandID);
        // Returning true marks the command as handled, which stops JUCE from offering it to
        // another target.
        return true;
    }

    juce::Array<int> performed;
};

// A ListBox makes components only for rows it has room to show, so the list needs a size before
// this is called. A row without a component, or with one of another type, gives nullptr.
StyleSourceOptionComponent* rowOf (juce::ListBox& list, int row)
{
    return dynamic_cast<StyleSourceOptionComponent*> (list.getComponentForRowNumber (row));
}

juce::StringArray labelsOf (juce::ListBox& list)
{
    juce::StringArray labels;

    // Rows without a component are left out, so a list that is too small gives fewer labels than
    // the model has rows and the comparison fails.
    for (int i = 0; i < list.getModel()->getNumRows(); ++i)
        if (auto* row = rowOf (list, i))
            labels.add (row->getLabel() + (row->isSourceEnabled() ? " on" : " off"));

    return labels;
}

// Asks the manager itself for the command's description, so no key mapping or command manager
// takes part. A command without a default key gives an empty string; with several keys only the
// first is reported.
juce::String defaultKeyOf (LayoutManager& manager, int id)
{
    juce::ApplicationCommandInfo info (id);
    manager.getCommandInfo (id, info);
    return info.defaultKeypresses.isEmpty() ? juce::String() : info.defaultKeypresses[0].getTextDescription();
}
} // namespace debug_window_test

using namespace debug_window_test;

TEST (LayoutDebugWindow, ItsOwnSkinLaysOutTheButtonsTabsAndEditor)
{
    DebuggedSkin skin (false);
    auto* first = skin.manager.getDebugWindow();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (skin.manager.getDebugBodyProxy(), nullptr);
    auto& window = *first;
    // The window's content is itself a skin, built by a second LayoutManager that is separate from
    // the one being debugged.
    auto& interface = window.getInterfaceManager();

    // Without an application object the interface opens no window of its own.
    ASSERT_TRUE (interface.hasBody());
    // A component without a parent is its own top level component, which shows that the body was
    // not put into a window.
    EXPECT_EQ (interface.getBodyComponent()->getTopLevelComponent(), interface.getBodyComponent());
    EXPECT_EQ (interface.getGuiActionManager(), nullptr);
    EXPECT_EQ (interface.getDebugWindow(), nullptr);

    // Converts a widget's bounds to the body's coordinates, because the widgets may sit in nested
    // nodes whose own positions would otherwise be missing from the numbers.
    auto boundsIn = [&] (juce::Component& widget)
    { return interface.getBodyComponent()->getLocalArea (&widget, widget.getLocalBounds()); };

    // The expected numbers describe an area of 850 by 700. A third of 850 is 283.33, cut to 283,
    // so the three buttons cover 849 pixels and one stays free at the right.
    EXPECT_EQ (boundsIn (window.getReloadLayoutAndStyleButton()), juce::Rectangle<int> (0, 0, 283, 40));
    EXPECT_EQ (boundsIn (window.getReloadLayoutButton()), juce::Rectangle<int> (283, 0, 283, 40));
    EXPECT_EQ (boundsIn (window.getReloadStyleButton()), juce::Rectangle<int> (566, 0, 283, 40));
    // The two panels share the 850 pixels as 30 and 70 percent, 255 and 595, and take the 660
    // pixels left below the 40 pixel buttons.
    EXPECT_EQ (boundsIn (window.getTabs()), juce::Rectangle<int> (0, 40, 255, 660));
    EXPECT_EQ (boundsIn (window.getCodeEditor()), juce::Rectangle<int> (255, 40, 595, 660));
    EXPECT_EQ (window.getReloadLayoutAndStyleButton().getButtonText(), "Reload Layout and Style");
    EXPECT_EQ (window.getTabs().getNumTabs(), 3);
    EXPECT_EQ (window.getTabs().getTabNames(), juce::StringArray ({"structure", "style", "watch"}));
    EXPECT_EQ (window.getTabs().getTabBackgroundColour (0), juce::Colour (0xff555555));

    // The editor starts with one block comment.
    const auto banner = window.getDocument().getAllContent().trim();
    EXPECT_TRUE (banner.startsWith ("/*") && banner.endsWith ("*/"));
    // The first closing mark must be the last two characters, so no second comment or other text
    // can follow it.
    EXPECT_EQ (banner.indexOf ("*/"), banner.length() - 2);

    // The tab contents follow the tabs' size.
    window.getTabs().setSize (300, 400);
    // With tabs of 300 by 400 the content loses one pixel at the left, right and bottom and 30 at
    // the top: 300 - 2 = 298 and 400 - 30 - 1 = 369.
    for (auto* content : std::initializer_list<juce::Component*>{
             &window.getStructureList(), &window.getStyleList(), &window.getPropertyPanel()})
        EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (1, 30, 298, 369));
    EXPECT_EQ (window.getDebugModeButton().getBounds(), juce::Rectangle<int> (1, 0, 298, 20));

    // A second initialisation with debugging replaces the window; one without takes window and proxy away.
    skin.manager.initialise (nullptr, nullptr, -1, -1, true, false);
    // The references taken above belong to the first window, so from here on the window is asked
    // for again through the manager.
    EXPECT_NE (skin.manager.getDebugWindow(), nullptr);
    skin.manager.initialise (nullptr, nullptr, -1, -1, false, false);
    EXPECT_EQ (skin.manager.getDebugWindow(), nullptr);
    EXPECT_EQ (skin.manager.getDebugBodyProxy(), nullptr);
}

TEST (LayoutDebugWindow, DeveloperModeGivesTheReloadAndOpenCommandsTheirKeys)
{
    // The keys are part of the command descriptions, so they can be read before a skin is loaded.
    DebuggedSkin skin (false);
    EXPECT_EQ (defaultKeyOf (skin.manager, LayoutManager::reloadLayoutAndStyleCommand),
               juce::KeyPress (juce::KeyPress::F5Key).getTextDescription());
    EXPECT_EQ (
        defaultKeyOf (skin.manager, LayoutManager::openLayoutCommand),
        juce::KeyPress (juce::KeyPress::F5Key, juce::ModifierKeys::ctrlModifier, 0).getTextDescription());
    // Of the commands checked here, reloading the layout alone has no key even in developer mode.
    EXPECT_EQ (defaultKeyOf (skin.manager, LayoutManager::reloadLayoutCommand), "");

    // The same query on a manager initialised without debugging shows that the key depends on that
    // mode and not on the command.
    LayoutManager plain;
    plain.initialise (nullptr, nullptr, -1, -1, false, false);
    EXPECT_EQ (defaultKeyOf (plain, LayoutManager::reloadLayoutAndStyleCommand), "");
}

TEST (LayoutDebugWindow, TheListsShowTheLoadedDocumentsAndStyleSourcesFromTheFirstLoadOn)
{
    DebuggedSkin skin (false);
    auto& window = skin.window();
    // The lists are sized by hand so that they create row components, which labelsOf and rowOf
    // depend on.
    window.getStructureList().setSize (200, 300);
    window.getStyleList().setSize (200, 300);
    EXPECT_EQ (window.getStructureList().getModel()->getNumRows(), 0);
    EXPECT_EQ (window.getStyleList().getModel()->getNumRows(), 0);

    ASSERT_EQ (skin.load(), 0);
    EXPECT_TRUE (window.isLayoutLoaded());
    // The rows follow the load order, the root document before the part it includes, and sources
    // start switched on.
    EXPECT_EQ (labelsOf (window.getStructureList()), juce::StringArray ({"[root] on", "part.xml on"}));
    // A style source is listed under its name together with its arguments, so the full text is the
    // key to use in lookups.
    ASSERT_TRUE (skin.manager.getStyleSources().contains ("styles.xml?theme=dark"));
    EXPECT_EQ (window.getStyleList().getModel()->getNumRows(), skin.manager.getStyleSources().size());
    EXPECT_EQ (skin.manager.getStyleClasses().count ("argued"), 1u);

    // Selecting a row shows its text; a style source is read with its arguments.
    window.sourceSelected ("");
    EXPECT_EQ (window.getDocument().getAllContent(), skin.source.files["application.xml"]);
    window.sourceSelected ("styles.xml?theme=dark");
    // The argument theme=dark has been filled into the text, so the editor shows the style as it
    // is applied and not its template.
    EXPECT_TRUE (window.getDocument().getAllContent().contains ("font-family=\"dark\""))
        << window.getDocument().getAllContent();

    // A released click on a row selects it.
    auto* root = rowOf (window.getStructureList(), 0);
    ASSERT_NE (root, nullptr);
    // The handler is called directly with a made-up event. The editor still holds the style source
    // at this point, so the next check can only pass if the click changed the document.
    root->mouseUp (component_test_support::mouseEventOn (*root));
    EXPECT_EQ (window.getDocument().getAllContent(), skin.source.files["application.xml"]);
}

TEST (LayoutDebugWindow, SwitchingASourceOffRecordsItAndReloadsTheStylesWithoutIt)
{
    DebuggedSkin skin (false);
    auto& window = skin.window();
    window.getStructureList().setSize (200, 300);
    window.getStyleList().setSize (200, 300);
    ASSERT_EQ (skin.load(), 0);

    // The style list shows its rows in the order of getStyleSources, so the index found here is
    // also the row number. It is used again after the reload.
    const auto styleRow = skin.manager.getStyleSources().indexOf ("styles.xml?theme=dark");
    auto* row = rowOf (window.getStyleList(), styleRow);
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (row->isSourceEnabled());
    // The synchronous notification runs the row's handler before the call returns, so the entry
    // can be read on the next line without pumping messages.
    row->getEnableButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (skin.manager.getStyleSourceEnabled().at ("styles.xml?theme=dark"));

    // The reload is asynchronous: its classes go, the row keeps showing the switch off.
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return skin.manager.getStyleClasses().count ("argued") == 0; }));
    EXPECT_TRUE (skin.manager.getStyleSources().contains ("styles.xml?theme=dark"));
    // The reload may have rebuilt the rows, so the component is fetched again and the earlier
    // pointer is no longer used.
    auto* after = rowOf (window.getStyleList(), styleRow);
    ASSERT_NE (after, nullptr);
    EXPECT_FALSE (after->isSourceEnabled());

    // A structure row off is recorded under the document's name; the document is still read.
    auto* part = rowOf (window.getStructureList(), 1);
    // Row 1 is part.xml, after the root document in row 0.
    ASSERT_NE (part, nullptr);
    part->getEnableButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (skin.manager.getStyleSourceEnabled().at ("part.xml"));
    // Gives a reload that may be queued time to run, so that the checks below see the state after
    // it.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_TRUE (skin.manager.getLoadedDocuments().contains ("part.xml"));
    EXPECT_NE (skin.node ("fromPart"), nullptr);
}

TEST (LayoutDebugWindow, WithoutACommandManagerOnlyTheEntryChanges)
{
    // Passing true builds the skin without a command manager, as the next line confirms.
    DebuggedSkin skin (true);
    ASSERT_EQ (skin.manager.getCommandManager(), nullptr);
    auto& window = skin.window();
    window.getStyleList().setSize (200, 300);
    ASSERT_EQ (skin.load(), 0);

    auto* row =
        rowOf (window.getStyleList(), skin.manager.getStyleSources().indexOf ("styles.xml?theme=dark"));
    ASSERT_NE (row, nullptr);
    row->getEnableButton().setToggleState (false, juce::sendNotificationSync);
    // A triggered click is delivered through the message loop, hence the pause before the checks.
    window.getReloadLayoutAndStyleButton().triggerClick();
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_FALSE (skin.manager.getStyleSourceEnabled().at ("styles.xml?theme=dark"));
    // The class of the switched-off source is still there, so neither the switch nor the button
    // caused a reload.
    EXPECT_EQ (skin.manager.getStyleClasses().count ("argued"), 1u);
}

TEST (LayoutDebugWindow, TheButtonsInvokeTheirCommandsAsynchronously)
{
    LayoutManager inspected;
    juce::ApplicationCommandManager commands;
    RecordingTarget target;
    commands.registerAllCommandsForTarget (&target);
    // A fixed first target makes the command manager start its search here instead of at the
    // component with keyboard focus, which a test does not have.
    commands.setFirstCommandTarget (&target);
    // The window is declared last and so is destroyed first, before the manager and command
    // manager it was given.
    LayoutDebugWindow window (inspected, &commands);

    window.getReloadLayoutAndStyleButton().triggerClick();
    window.getReloadLayoutButton().triggerClick();
    window.getReloadStyleButton().triggerClick();
    window.getDebugModeButton().triggerClick();
    // The second click on the same button must send a different command: the first gives 8197 and
    // the second 8198.
    window.getDebugModeButton().triggerClick();
    // No message has been handled yet, so a command performed by now would have run inside
    // triggerClick.
    EXPECT_TRUE (target.performed.isEmpty());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return target.performed.size() == 5; }));
    // 8196 is registered as well but belongs to none of the buttons clicked here.
    EXPECT_EQ (target.performed, juce::Array<int> (8193, 8194, 8195, 8197, 8198));
}

TEST (LayoutDebugWindow, TheBodysWindowIsNamedAfterTheBodysSize)
{
    skin_testing::MemorySkinSource source (
        "", {{"manifest.xml", "<application/>"}, {"application.xml", "<application><body/></application>"}});
    juce::Component host;
    LayoutManager manager;
    manager.initialise (&host, nullptr, -1, -1, true, false);
    ASSERT_EQ (manager.loadSkin (&source, -1, true, false, true, nullptr), 0);

    // The proxy stands between host and body: it is the host's child and refers to the body.
    EXPECT_EQ (manager.getDebugBodyProxy()->getParentComponent(), &host);
    EXPECT_EQ (manager.getDebugBodyProxy()->getBody(), manager.getBodyComponent());
    EXPECT_EQ (manager.getBodyComponent()->getBounds(), juce::Rectangle<int> (0, 0, 1280, 720));
    // The body has no style of its own here, so the name comes from the 1280 by 720 it was laid
    // out with.
    EXPECT_EQ (host.getName(), "1280x720");
    manager.clear (true, true, true, false);
}
