/*
 * Drives the mapping editor over a catalogue of test devices and checks the tree of categories and
 * rows it shows, its search, its focus and its Clear All command. Most tests build an Edited,
 * which gives a mapping its controller and then hands the mapping to the editor. They then act on
 * the editor and read back the sub-item names, isControlListed or the mapping set. Menu and
 * question are replaced by functions that answer at once, except in the last test, where real
 * modal components come up. A mapping or controller that would go away before its editor is
 * detached first with an empty setControllerMapping.
 */
#include "mapping/editor/EventMappingEditor.h"
#include "mapping/editor/EventMappingRows.h"
#include "mapping/tests/support/EditorCatalogue.h"

#include <gtest/gtest.h>

namespace
{

using control::EventMappingEditor;
using editor_testing::findSubItem;
using editor_testing::subItemNames;

// The editor over the catalogue with the MIDI-like mapping of a custom controller.
struct Edited
{
    // The order of the members matters: the mapping is built on the catalogue's centre, so the
    // catalogue comes first. Destruction runs the other way and takes the editor down before the
    // mapping and the catalogue.
    editor_testing::Catalogue c;
    editor_testing::CustomDocument custom{"midi"};
    core::Ref<editor_testing::MappingEverything> mapping{new editor_testing::MappingEverything (&c.centre)};
    EventMappingEditor editor;

    // The controller goes in before the mapping is handed over, since an editor given a mapping
    // without a controller is disabled and read-only.
    Edited()
    {
        mapping->setController (custom.controller);
        editor.setSize (400, 600);
        editor.setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get()));
    }

    // Returns nullptr when the category is not in the tree, so a caller that uses the result
    // directly needs a category that is listed.
    juce::TreeViewItem* open (const juce::String& category)
    {
        auto* item = findSubItem (editor, category);
        if (item != nullptr)
            item->setOpen (true);
        return item;
    }

    // The box tells its listeners from the message loop; a test types and tells at once.
    void type (const juce::String& text)
    {
        // The false suppresses the box's own change message, so only the direct call below reports
        // the new text.
        editor.getSearchBox().setText (text, false);
        editor.textEditorTextChanged (editor.getSearchBox());
    }

    // Writes into the mapping's set directly and not through the editor.
    void add (const control::ControlAddress& address, const char* key)
    {
        mapping->set().add (editor_testing::keyedMapping (mapping->getInputMappings(), address, key));
    }
};

TEST (EventMappingEditor, FollowsTheMappingAndItsControllerForEnablementAndReadOnly)
{
    editor_testing::Catalogue c;
    EventMappingEditor editor;
    // The state with no mapping at all: disabled, read-only, no rows and an empty name. The steps
    // below add a mapping, then a controller.
    EXPECT_FALSE (editor.isEnabled());
    EXPECT_TRUE (editor.isReadOnly());
    EXPECT_EQ (editor.getNumSubItems(), 0);
    EXPECT_EQ (editor.getUniqueName(), "");
    EXPECT_EQ (editor.getTreeView().getIndentSize(), 16);

    core::Ref<editor_testing::MappingEverything> mapping (new editor_testing::MappingEverything (&c.centre));
    editor.setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get()));
    // Without a controller the tree is filled and the name is known, but nothing can be edited
    // yet.
    EXPECT_FALSE (editor.isEnabled());
    EXPECT_TRUE (editor.isReadOnly());
    EXPECT_GT (editor.getNumSubItems(), 0);
    EXPECT_EQ (editor.getUniqueName(), "TestMappings");

    editor_testing::CustomDocument custom ("midi");
    // A custom controller makes the mappings editable, a plain one leaves them read-only. The
    // editor is enabled with both, so the two flags are independent. The same mapping object is
    // handed over again each time and must still bring the new state.
    for (const auto& [controller, readOnly] :
         {std::pair (custom.controller, false), std::pair (controller_testing::plain (5), true)})
    {
        mapping->setController (controller);
        editor.setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get()));
        EXPECT_TRUE (editor.isEnabled());
        EXPECT_EQ (editor.isReadOnly(), readOnly);
    }

    // Taking the mapping away goes back to the empty, read-only state.
    editor.setControllerMapping ({});
    EXPECT_EQ (editor.getNumSubItems(), 0);
    EXPECT_TRUE (editor.isReadOnly());
}

TEST (EventMappingEditor, GivesEachOwnerItsDeviceCategoriesAndTheModifiersOnlyWhereTheSetMapsThem)
{
    Edited e;
    // The joined text fixes the order as well as the names. Mixer and Pads each give four
    // categories, two for their numbered devices plus the current and the all category, and the
    // modifiers come last of the twelve.
    EXPECT_EQ (
        subItemNames (e.editor).joinIntoString ("|"),
        "Application_cat|Deck_cat|Mixer 1_cat|Mixer 2_cat|Current Mixer_cat|All Mixer_cat|PadPlayer_cat|"
        "Pads 1_cat|Pads 2_cat|Current Pads_cat|All Pads_cat|modifiers");

    // The keyboard maps no modifier.
    core::Ref<control::KeyboardControllerMapping> keys (
        new control::KeyboardControllerMapping (&e.c.centre, &e.c.aliases));
    editor_testing::CustomDocument keyboard ("keyboard");
    keys->setController (keyboard.controller);
    e.editor.setControllerMapping (core::Ref<control::ControllerMapping> (keys.get()));
    EXPECT_EQ (e.editor.getUniqueName(), "KeyboardMappings");
    EXPECT_FALSE (subItemNames (e.editor).contains ("modifiers"));
    EXPECT_TRUE (subItemNames (e.editor).contains ("Deck_cat"));
    // keys and keyboard are declared after e and so are destroyed before its editor; the editor
    // lets go of the mapping while both still exist.
    e.editor.setControllerMapping ({});
}

TEST (EventMappingEditor, ListsInputsShownToUsersAndTheAllDevicesOnlyInputOnlyUnderAllDevices)
{
    Edited e;
    // Opens the category and then lists its rows. The result of open is dereferenced, so the
    // category must be present.
    const auto rowsOf = [&] (const juce::String& category) { return subItemNames (*e.open (category)); };

    const auto all = rowsOf ("All Mixer_cat");
    const auto first = rowsOf ("Mixer 1_cat");
    // Control 4 has a row at device 255, under "All Mixer_cat". The same address moved to device 1
    // must have none, which leaves two rows in "Mixer 1_cat".
    auto master = editor_testing::Mixer::address (255, 4);
    EXPECT_TRUE (all.contains (master.toString() + "_id")) << all.joinIntoString ("|");
    master.setDevice (1);
    EXPECT_FALSE (first.contains (master.toString() + "_id"));
    EXPECT_EQ (first.size(), 2) << first.joinIntoString ("|");

    // These two controls must be missing both from a single device and from the category of all
    // devices.
    for (const uint32_t id : {3u, 5u})
    {
        SCOPED_TRACE (id);
        EXPECT_FALSE (e.editor.isControlListed (editor_testing::Mixer::address (1, id)));
        EXPECT_FALSE (e.editor.isControlListed (editor_testing::Mixer::address (255, id)));
    }

    // The group gets one complex row, and the application's commands come by their identifiers.
    EXPECT_EQ (rowsOf ("Pads 1_cat").joinIntoString ("|"),
               "PadPlay_grp|" + control_testing::GroupedPads::address (1, 20).toString() + "_id|" +
                   control_testing::GroupedPads::address (1, 21).toString() + "_id");
    EXPECT_EQ (rowsOf ("Application_cat").joinIntoString ("|"), "@app[0x3001]_id|@app[0x3002]_id");
    EXPECT_EQ (rowsOf ("modifiers").size(), 1);
    // Asking for an address that has no row is allowed and gives false.
    EXPECT_FALSE (e.editor.isControlListed (
        control::ControlAddress (control::ControlAddress::controlTag, 99, 1, 0, 1)));
}

TEST (EventMappingEditor, SearchWordsMustAllBeInTheLabelOrAllInTheOwner)
{
    Edited e;
    // The same two words in another order, in other case and with extra spaces must give the same
    // result.
    for (const char* text : {"pad play", "PLAY PAD", "  pad   play "})
    {
        SCOPED_TRACE (text);
        e.type (text);
        EXPECT_TRUE (e.editor.isControlListed (e.c.player.start));
        EXPECT_TRUE (e.editor.isControlListed (editor_testing::Mixer::address (1, 2)));
        EXPECT_FALSE (e.editor.isControlListed (control_testing::GroupedPads::address (1, 20)));
        EXPECT_FALSE (e.editor.isControlListed (e.c.deck.hold));
        // A category left without a matching row disappears from the tree altogether.
        EXPECT_FALSE (subItemNames (e.editor).contains ("Pads 1_cat"));
    }

    // Control names are not searched: the volume's name is "PadVolume".
    e.type ("PadVolume");
    EXPECT_FALSE (e.editor.isControlListed (editor_testing::Mixer::address (1, 2)));
    // An empty search brings back the rows that the words had filtered out.
    e.type ({});
    EXPECT_TRUE (e.editor.isControlListed (e.c.deck.hold));
}

TEST (EventMappingEditor, EachKeystrokeRebuildsKeepingOpenCategoriesAndACategoryThatComesBackIsClosed)
{
    Edited e;
    e.open ("Deck_cat");
    e.open ("Mixer 1_cat");

    // This letter keeps one row under Deck_cat and none under "Mixer 1_cat", so one open category
    // survives the rebuild and the other drops out.
    e.type ("h");
    ASSERT_NE (findSubItem (e.editor, "Deck_cat"), nullptr);
    EXPECT_TRUE (findSubItem (e.editor, "Deck_cat")->isOpen());
    EXPECT_EQ (findSubItem (e.editor, "Deck_cat")->getNumSubItems(), 1);
    EXPECT_EQ (findSubItem (e.editor, "Mixer 1_cat"), nullptr);

    // The second rebuild starts from the tree the first one made, so the open state has to be
    // carried over again.
    e.type ("ho");
    EXPECT_TRUE (findSubItem (e.editor, "Deck_cat")->isOpen());

    e.type ({});
    EXPECT_TRUE (findSubItem (e.editor, "Deck_cat")->isOpen());
    ASSERT_NE (findSubItem (e.editor, "Mixer 1_cat"), nullptr);
    // The open state passes from one tree to the next. "Mixer 1_cat" was missing in between, so it
    // returns closed although it was open before the search.
    EXPECT_FALSE (findSubItem (e.editor, "Mixer 1_cat")->isOpen());
}

TEST (EventMappingEditor, EscapeEmptiesTheSearchAndLeavesTheFocusOnTheEditorAndCtrlFGoesBack)
{
    Edited e;
    // Keyboard focus needs a component that is showing, hence a real window. It does not own the
    // editor, which stays a member of e, and the content is cleared at the end before the window
    // goes.
    juce::DocumentWindow window ("editor", juce::Colours::white, 0);
    window.setContentNonOwned (&e.editor, true);
    window.setVisible (true);
    auto& box = e.editor.getSearchBox();
    e.type ("volume");
    // A window may become active only some time after it is shown, so the focus is requested again
    // until the box really has it.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            box.grabKeyboardFocus();
            return box.hasKeyboardFocus (false);
        }));
    EXPECT_EQ (subItemNames (e.editor).size(), 4);

    e.editor.textEditorEscapeKeyPressed (box);
    EXPECT_EQ (box.getText(), "");
    // The false leaves child components out of the question: the editor itself must hold the
    // focus, not the search box inside it.
    EXPECT_TRUE (e.editor.hasKeyboardFocus (false));
    // All twelve categories are back, against four for "volume".
    EXPECT_EQ (subItemNames (e.editor).size(), 12);

    // commandModifier is the command key on a Mac and ctrl elsewhere.
    EXPECT_TRUE (e.editor.keyPressed (juce::KeyPress ('F', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (box.hasKeyboardFocus (false));
    // Without the modifier the key is reported as unused, so it can go on to other handlers.
    EXPECT_FALSE (e.editor.keyPressed (juce::KeyPress ('F')));
    window.clearContentComponent();
}

TEST (EventMappingEditor, LaysOutTheTreeOverTheSearchBoxAndDrawsCategoriesTallAndRowsThin)
{
    Edited e;
    // Edited sizes the editor to 400 by 600. The box takes the bottom 24 pixels, so it starts at
    // 600 - 24 = 576, which is also the height left for the tree.
    EXPECT_EQ (e.editor.getSearchBox().getBounds(), juce::Rectangle<int> (0, 576, 400, 24));
    EXPECT_EQ (e.editor.getTreeView().getBounds(), juce::Rectangle<int> (0, 0, 400, 576));
    EXPECT_EQ (e.editor.getSearchBox().getTextToShowWhenEmpty(), "Search");

    auto* deck = e.open ("Deck_cat");
    EXPECT_EQ (deck->getItemHeight(), 28);
    EXPECT_EQ (deck->getSubItem (0)->getItemHeight(), 20);
    // A width of -1 tells the tree view to give the row its full width.
    EXPECT_EQ (deck->getSubItem (0)->getItemWidth(), -1);
    EXPECT_FALSE (deck->getSubItem (0)->mightContainSubItems());
}

TEST (EventMappingEditor, ClearAllOnACustomControllerRemovesEveryMappingAfterTheQuestion)
{
    Edited e;
    e.add (e.c.deck.hold, "A");
    e.add (e.c.deck.fire, "B");

    int menus = 0;
    juce::String header, item, title, message;
    juce::StringArray buttons;
    // Stands in for the popup: it notes the header and the item text, then reports result 1 as if
    // the user had picked Clear All.
    e.editor.setMenuFunction (
        [&] (juce::PopupMenu& menu, juce::Component&, const std::function<void (int)>& chosen)
        {
            ++menus;
            juce::PopupMenu::MenuItemIterator items (menu);
            while (items.next())
                (items.getItem().isSectionHeader ? header : item) = items.getItem().text;
            chosen (1);
        });
    // The question function captures this variable by reference, so assigning it later changes the
    // next answer without installing a new function.
    auto answer = control::SequenceMappingDraft::Answer::cancel;
    e.editor.setQuestionFunction (
        [&] (const juce::String& t, const juce::String& m, const juce::StringArray& b, const auto& answered)
        {
            title = t;
            message = m;
            buttons = b;
            answered (answer);
        });

    e.editor.showMappingsMenu();
    EXPECT_EQ (header, "Mappings");
    EXPECT_EQ (item, "Clear All");
    EXPECT_EQ (title, "Reset to defaults");
    EXPECT_EQ (message, "Reset all the mappings?");
    EXPECT_EQ (buttons[0], "Reset");
    // The question was cancelled, so both mappings are still there.
    EXPECT_EQ (e.mapping->set().mappings.size(), 2u);

    // add is the answer that confirms the reset here; after it the set must be empty.
    answer = control::SequenceMappingDraft::Answer::add;
    e.open ("Deck_cat");
    e.editor.showMappingsMenu();
    EXPECT_TRUE (e.mapping->set().mappings.empty());
    // Clearing removes the mappings but not the rows: the category of the controls is still
    // listed.
    ASSERT_NE (findSubItem (e.editor, "Deck_cat"), nullptr);

    // A built-in controller offers no menu.
    e.mapping->setController (controller_testing::plain (5));
    e.editor.setControllerMapping (core::Ref<control::ControllerMapping> (e.mapping.get()));
    e.editor.showMappingsMenu();
    // Still the two menus from before, so the last call did not reach the menu function.
    EXPECT_EQ (menus, 2);
}

TEST (EventMappingEditor, ClearAllWritesTheEmptiedMappingsBackIntoTheDocument)
{
    editor_testing::Catalogue c;
    testing_support::TempDirectory folder;
    const auto file = folder.getFolder().getChildFile ("keys.mappings");
    // A keyboard document with a single input mapping, for the control that the alias names, so
    // there is exactly one element to clear.
    file.replaceWithText (controller_testing::documentText (
        "keyboard", "9", "major=\"1\" minor=\"0\"",
        "<input-mappings><mapping control=\"" + c.aliases.getAlias (c.deck.hold) +
            "\"><keyboard keys=\"spacebar\"/><preset name=\"Toggler "
            "Button\"><parameters/></preset></mapping></input-mappings>"
            "<output-mappings/>"));
    core::Ref<control::KeyboardControllerMapping> keys (
        new control::KeyboardControllerMapping (&c.centre, &c.aliases));
    keys->setController (core::Ref<control::Controller> (
        new control::CustomController (file, control::keyboardController, false)));
    // Makes sure the mapping was read from the file. Otherwise the empty section awaited at the
    // end could be there without anything having been cleared.
    ASSERT_EQ (
        keys->getInputMappings().getMappingCount (keys->getInputMappings().mappingForControl (c.deck.hold)),
        1);

    EventMappingEditor editor;
    editor.setControllerMapping (core::Ref<control::ControllerMapping> (keys.get()));
    // Both functions answer within the call, so showMappingsMenu runs through to the confirmed
    // reset without any window.
    editor.setMenuFunction ([] (auto&&, auto&&, auto&& chosen) { chosen (1); });
    editor.setQuestionFunction ([] (auto&&, auto&&, auto&&, auto&& answered)
                                { answered (control::SequenceMappingDraft::Answer::add); });
    editor.showMappingsMenu();

    auto* document = keys->getController()->getDocument();
    // The document may be updated after the call has returned, so the check polls. A missing
    // section does not count as an emptied one.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            const auto* written = document->getInputMappings();
            return written != nullptr && written->getNumChildElements() == 0;
        }));
    editor.setControllerMapping ({});
}

TEST (EventMappingEditor, AnEditorDeletedWhileClearAllsMenuOrQuestionIsUpTakesItDownAndClearsNothing)
{
    // A plug-in's host may delete the editor while the menu or the box is up. The menu is the framework's,
    // the question the editor's own box; answering the box still clears.
    struct Case
    {
        // Only labels the trace; the two flags decide what happens.
        const char* shown;
        // With the menu replaced, Clear All is chosen at once and the question is what stays up.
        // Without the replacement the real menu stays up.
        bool menuHooked;
        bool deleted;
    };
    for (const auto& c :
         {Case{"menu", false, true}, Case{"question", true, true}, Case{"question", true, false}})
    {
        SCOPED_TRACE (juce::String (c.shown) + (c.deleted ? ", deleted" : ", answered"));
        Edited e;
        e.add (e.c.deck.hold, "A");
        // An editor of its own on the heap, beside the one in e, so that it can be deleted while e
        // keeps the mapping alive for the checks.
        auto editor = std::make_unique<EventMappingEditor>();
        editor->setSize (400, 600);
        editor->setControllerMapping (core::Ref<control::ControllerMapping> (e.mapping.get()));
        if (c.menuHooked)
            editor->setMenuFunction ([] (auto&&, auto&&, auto&& chosen) { chosen (1); });

        editor->showMappingsMenu();
        juce::Component* modal = nullptr;
        // Menu and question both appear as the modal component. The pointer is assigned inside the
        // condition, so it is set once the wait succeeds.
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return (modal = juce::Component::getCurrentlyModalComponent()) != nullptr; }));
        // An open menu does not count as asking, an open question does.
        EXPECT_EQ (editor->isAsking(), c.menuHooked);

        if (c.deleted)
        {
            editor->setControllerMapping ({});
            editor.reset();
            // Nothing else closes the menu or the question, so the count reaches zero only if
            // deleting the editor takes them down.
            EXPECT_TRUE (testing_support::waitUntil (
                [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
            // Gives callbacks that are still queued time to run before the set is checked; the one
            // mapping must still be there.
            testing_support::drainMessages (std::chrono::milliseconds (50));
            EXPECT_EQ (e.mapping->set().mappings.size(), 1u);
            continue;
        }
        EXPECT_EQ (modal->getName(), "Reset to defaults");
        // The return key presses the confirming button, and the reset it triggers may arrive later
        // through the message loop, hence the wait.
        modal->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (testing_support::waitUntil ([&] { return e.mapping->set().mappings.empty(); }));
        EXPECT_FALSE (editor->isAsking());
        editor->setControllerMapping ({});
    }
}

} // namespace
