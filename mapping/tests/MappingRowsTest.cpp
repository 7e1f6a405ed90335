/*
 * Checks the rows of the event mapping editor: which buttons they show, what a click does to the
 * mapping, and how the icons are painted. Most tests use a fixture that adds mappings to the set,
 * attaches the mapping to the editor again and then takes a row from the editor's tree. Clicks are
 * delivered through the message loop, so a test triggers one and waits for its effect. The fixture
 * answers menus at once with a preset choice, while the last two tests open a real menu and a real
 * learn window and operate them from a timer.
 */
#include "mapping/editor/EventMappingRows.h"
#include "mapping/tests/support/EditorCatalogue.h"

#include <gtest/gtest.h>

namespace
{

using control::EventMappingEditor;
using editor_testing::findSubItem;

// The editor over the catalogue with the MIDI-like set, its mapping bound to a custom or a built-in
// controller.
struct Rows
{
    // The mapping is constructed with a pointer to the catalogue's centre and the editor is given
    // the mapping, so the members are declared in that order and destroyed in reverse.
    editor_testing::Catalogue c;
    editor_testing::CustomDocument custom{"midi"};
    core::Ref<editor_testing::MappingEverything> mapping{new editor_testing::MappingEverything (&c.centre)};
    EventMappingEditor editor;
    std::vector<juce::StringArray> menus;
    // The id passed back as the chosen menu item. Ids start at 1, and 0 means that the menu was
    // closed without a choice.
    int choice = 0;

    // Passing true binds the mapping to a built-in controller, for which the rows are read-only.
    explicit Rows (bool builtIn = false)
    {
        mapping->setController (builtIn ? controller_testing::plain (5) : custom.controller);
        // Replaces the popup: the item texts are noted and the answer is given before the function
        // returns, so the tests need no window and no modal loop.
        editor.setMenuFunction (
            [this] (juce::PopupMenu& menu, juce::Component&, const std::function<void (int)>& chosen)
            {
                juce::StringArray items;
                juce::PopupMenu::MenuItemIterator it (menu);
                while (it.next())
                    items.add (it.getItem().text);
                menus.push_back (items);
                chosen (choice);
            });
        attach();
    }

    // Hands the mapping to the editor again. add() writes to the set without notifying anyone, so
    // the tests call this after adding and before they take a row.
    void attach() { editor.setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get())); }

    // With a second key the one mapping gets two events, which the editor treats as corrupted. Two
    // mappings for the same control need two calls.
    void add (const control::ControlAddress& address, const char* key, const char* second = nullptr)
    {
        auto m = editor_testing::keyedMapping (mapping->getInputMappings(), address, key);
        if (second != nullptr)
            m.addEvent (control::EventPtr (keyboard_testing::keyEvent (second).clone()));
        mapping->set().mappings.push_back (m);
    }

    // A row made as its node makes it, at the size.
    std::unique_ptr<juce::Component> rowOf (const juce::String& category, const juce::String& node,
                                            int width = 600, int height = 20)
    {
        // The category must exist, since the result is used at once. It is opened before the node
        // is looked up inside it.
        auto* item = findSubItem (editor, category);
        item->setOpen (true);
        // The caller owns the row. Setting its size lays out the buttons, and the width decides
        // which of them are visible.
        auto row = findSubItem (*item, node)->createItemComponent();
        row->setSize (width, height);
        return row;
    }

    // In these tests node names are built from a base and a suffix: "_cat" for a category, "_id"
    // for a single control and "_grp" for a group.
    std::unique_ptr<juce::Component> holdRow (int width = 600)
    {
        return rowOf ("Deck_cat", c.deck.hold.toString() + "_id", width);
    }
};

// Children stand in a fixed order: one change button for each mapping, then edit, remove and
// create. With n mappings, edit is at n, remove at n + 1 and create at n + 2. Null if the index is
// out of range or the child is another kind of component.
EventMappingEditor::MappingButton* button (juce::Component& row, int index)
{
    return dynamic_cast<EventMappingEditor::MappingButton*> (row.getChildComponent (index));
}

// One word for each child in order, so a whole row compares as one string: a visible but disabled
// child reads "shown-off". isVisible() is the child's own flag, so this works for a row that is
// not on screen.
juce::String shown (juce::Component& row)
{
    juce::StringArray states;
    for (auto* child : row.getChildren())
        states.add (juce::String (child->isVisible() ? "shown" : "hidden") +
                    (child->isEnabled() ? "" : "-off"));
    return states.joinIntoString (" ");
}

// Without mappings there are no change buttons, so the three children are edit, remove and create.
TEST (MappingRows, AControlWithoutMappingShowsItsLabelAndTheCreateButtonOnly)
{
    Rows r;
    auto row = r.holdRow();
    EXPECT_EQ (dynamic_cast<EventMappingEditor::MappingRow&> (*row).getText(), "Hold");
    EXPECT_EQ (shown (*row), "hidden-off hidden shown");
    EXPECT_EQ (button (*row, 2)->getTooltip(), "Add mapping...");
    EXPECT_EQ (button (*row, 1)->getTooltip(), "Remove mapping...");
}

// The edit button chooses between mappings, so with a single one it is visible but disabled.
TEST (MappingRows, OneMappingGivesAChangeButtonAFaintEditButtonRemoveAndCreate)
{
    Rows r;
    r.add (r.c.deck.hold, "A");
    r.attach();
    auto row = r.holdRow();
    EXPECT_EQ (shown (*row), "shown shown-off shown shown");
    EXPECT_EQ (button (*row, 0)->getButtonText(), "A");
    EXPECT_EQ (button (*row, 0)->getTooltip(), "Change mapping...");
    EXPECT_EQ (button (*row, 1)->getTooltip(), "Change mapping...");

    // Read-only: the change button stays, disabled, without a tooltip; the others are hidden.
    Rows builtIn (true);
    builtIn.add (builtIn.c.deck.hold, "A");
    builtIn.attach();
    auto readOnly = builtIn.holdRow();
    EXPECT_EQ (shown (*readOnly), "shown-off hidden-off hidden hidden");
    EXPECT_EQ (button (*readOnly, 0)->getTooltip(), "");
}

// The first add() makes one mapping with the events A and B, whose button shows the warning text.
// The second mapping is sound and must keep its own text.
TEST (MappingRows, AChangeButtonShowsTheNameOrTheEventAndAMappingOfTwoEventsIsCorrupted)
{
    Rows r;
    r.add (r.c.deck.hold, "A", "B");
    r.add (r.c.deck.hold, "C");
    r.attach();
    auto row = r.holdRow();
    EXPECT_EQ (button (*row, 0)->getButtonText(), "corrupted mapping");
    EXPECT_EQ (button (*row, 1)->getButtonText(), "C");

    // The width follows the text but stays between 4 and 8 times the height: at height 10 that is
    // 40 to 80, both for one letter and for a text of 200 characters. A height of 0 gives a width
    // of 0.
    for (const juce::String& text : {juce::String ("x"), juce::String::repeatedString ("wide ", 40)})
        for (const int h : {10, 18, 30})
        {
            EventMappingEditor::SimpleMappingChangeButton change (r.editor, r.c.deck.hold, text, 0);
            const int w = change.getPreferredWidth (h);
            EXPECT_GE (w, 4 * h);
            EXPECT_LE (w, 8 * h);
            EXPECT_EQ (change.getPreferredWidth (0), 0);
        }
}

// When space runs out, the leftmost change buttons are hidden and the buttons on the right stay.
// The edit button is enabled with several mappings and lists the hidden ones too.
TEST (MappingRows, NarrowingHidesChangeButtonsFromTheLeftAndTheEditButtonListsEveryMapping)
{
    Rows r;
    for (const char* key : {"A", "B", "C"})
        r.add (r.c.deck.hold, key);
    r.attach();

    auto wide = r.holdRow (900);
    EXPECT_EQ (shown (*wide), "shown shown shown shown-off shown shown");

    // The row is 20 high, so a change button is at least 80 wide and three of them would need 240
    // of the 200 available.
    auto narrow = r.holdRow (200);
    EXPECT_EQ (shown (*narrow), "hidden hidden shown shown shown shown");
    EXPECT_GT (narrow->getChildComponent (2)->getX(), narrow->getChildComponent (1)->getX());
    // The create button ends exactly at the right edge, so nothing is pushed out of the row.
    EXPECT_EQ (narrow->getChildComponent (5)->getRight(), 200);

    // Item 2 of the menu stands for the mapping at index 1, since items count from 1 and mappings
    // from 0.
    r.choice = 2;
    button (*narrow, 3)->triggerClick();
    // triggerClick() posts the click and returns, so the result appears only once the message loop
    // has run.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !r.mapping->learnt.empty(); }));
    ASSERT_EQ (r.menus.size(), 1u);
    EXPECT_EQ (r.menus[0].joinIntoString ("|"), "A|B|C");
    EXPECT_EQ (r.mapping->learnt[0].second, 1);
    EXPECT_EQ (r.mapping->lookAndFeelSource, &r.editor);
}

TEST (MappingRows, RemoveTakesTheOnlyMappingAtOnceAndAsksWhichOfTwo)
{
    Rows r;
    r.add (r.c.deck.hold, "A");
    r.attach();
    auto one = r.holdRow();
    // With one mapping, remove is child 2; with the two added further down it is child 3.
    dynamic_cast<juce::Button*> (one->getChildComponent (2))->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return r.mapping->set().mappings.empty(); }));
    // There was nothing to choose between, so no menu may have been asked for.
    EXPECT_TRUE (r.menus.empty());

    r.add (r.c.deck.hold, "A");
    r.add (r.c.deck.hold, "B");
    r.attach();
    auto two = r.holdRow();
    r.choice = 1;
    dynamic_cast<juce::Button*> (two->getChildComponent (3))->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return r.mapping->set().mappings.size() == 1; }));
    EXPECT_EQ (r.menus.back().joinIntoString ("|"), "A|B");
    // Item 1 was "A", so "B" is the mapping left.
    EXPECT_EQ (r.mapping->set().mappings[0].getFirstEvent()->getDescription (false), "B");
}

TEST (MappingRows, CreateAndChangeLearnAndNothingTouchesTheButtonAfterTheTreeWasRebuilt)
{
    Rows r;
    r.add (r.c.deck.hold, "A");
    r.attach();
    findSubItem (r.editor, "Deck_cat")->setOpen (true);
    // The learn changes the set, which rebuilds the tree and deletes the clicked row.
    r.mapping->onLearn = [&] { r.add (r.c.deck.fire, "Z"), r.mapping->set().notifyMappingChanged(); };

    auto row = r.holdRow();
    button (*row, 0)->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return r.mapping->learnt.size() == 1; }));
    // An entry pairs the control's address with the index of the mapping to learn; a new mapping
    // is noted further down with -1.
    EXPECT_EQ (r.mapping->learnt[0], std::make_pair (r.c.deck.hold, 0));

    // The row is taken again because the tree was rebuilt. The learn added its mapping to another
    // control, so this one still has a single mapping and create is still child 3.
    row = r.holdRow();
    button (*row, 3)->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return r.mapping->learnt.size() == 2; }));
    EXPECT_EQ (r.mapping->learnt[1], std::make_pair (r.c.deck.hold, -1));
}

// A group of pads shares one row and one set of buttons. The mapping is added for a single address
// of the group, and the row must show it under the group's name.
TEST (MappingRows, AComplexRowServesItsGroupAndIsEmptyOnADeviceWithoutIt)
{
    Rows r;
    const auto first = control_testing::GroupedPads::address (1, 10);
    r.add (first, "A");
    r.attach();
    auto row = r.rowOf ("Pads 1_cat", "PadPlay_grp");
    EXPECT_EQ (dynamic_cast<EventMappingEditor::MappingRow&> (*row).getText(), "Play A");
    ASSERT_EQ (row->getNumChildComponents(), 4);
    EXPECT_EQ (row->getChildComponent (0)->getName(), "ComplexMappingChangeButton");
    EXPECT_EQ (row->getChildComponent (1)->getName(), "ComplexMappingEditButton");
    // A complex change button shows the name of the group, not the event "A" as a simple one
    // would.
    EXPECT_EQ (dynamic_cast<EventMappingEditor::ComplexMappingChangeButton&> (*row->getChildComponent (0))
                   .getDisplayText(),
               "PadPlay");
    EXPECT_EQ (button (*row, 0)->getTooltip(), "Change complex mapping...");
    EXPECT_EQ (button (*row, 2)->getTooltip(), "Remove complex mapping...");
    EXPECT_EQ (button (*row, 3)->getTooltip(), "Add complex mapping...");
    // One and a half times the height: 18 * 1.5 = 27.
    EXPECT_EQ (button (*row, 3)->getPreferredWidth (18), 27);

    // With one mapping the complex edit button learns it and still shows its menu.
    r.choice = 1;
    // The edit button is disabled while there is one mapping, and a disabled button ignores a
    // triggered click, so it is enabled by hand.
    button (*row, 1)->setEnabled (true);
    button (*row, 1)->triggerClick();
    // Two entries from one click: one learnt directly because there is a single mapping, and one
    // from the menu, which is answered with item 1.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return r.mapping->learnt.size() == 2; }));
    EXPECT_EQ (r.menus.back().joinIntoString ("|"), "0");
    EXPECT_EQ (r.mapping->learnt[0], std::make_pair (first, 0));

    // Device 3 has no such group, so the row gets neither buttons nor a text.
    EventMappingEditor::ComplexMappingRow empty (r.editor, "PadPlay", 3);
    EXPECT_EQ (empty.getNumChildComponents(), 0);
    EXPECT_EQ (empty.getText(), "");
    EventMappingEditor::ComplexMappingChangeButton lost (r.editor, first, 3, "PadPlay", "PadPlay", 0);
    lost.triggerClick();
    // Nothing is expected to happen, so there is no condition to wait for. The loop runs briefly
    // so that the posted click is delivered before the count is compared.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (r.mapping->learnt.size(), 2u);
}

// Paints each button into an empty image and samples two pixels: one inside the glyph for colour
// and alpha, one in a gap that has to stay transparent.
TEST (MappingRows, IconButtonsPaintTheirGlyphsAtTheStatesAlpha)
{
    Rows r;
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<EventMappingEditor::MappingButton>()> make;
        juce::Colour colour;
        // Coordinates in a glyph of 100 by 100. The button is 104 wide and high, which leaves a
        // border of 2, so 2 is added when the pixel is read: {20, 50} is looked up at (22, 52).
        juce::Point<int> solid, cut;
        float alpha;
    };
    const auto hold = r.c.deck.hold;
    const Case cases[] = {
        {"create",
         [&] { return std::make_unique<EventMappingEditor::SimpleMappingCreateButton> (r.editor, hold); },
         juce::Colour (0xff008000u),
         {20, 50},
         {50, 50},
         0.3f},
        {"remove",
         [&] { return std::make_unique<EventMappingEditor::SimpleMappingRemoveButton> (r.editor, hold); },
         juce::Colour (0xffff0000u),
         {50, 25},
         {50, 50},
         0.3f},
        {"disabled edit",
         [&] { return std::make_unique<EventMappingEditor::SimpleMappingEditButton> (r.editor, hold); },
         juce::Colour (0xff0000ffu),
         {50, 85},
         {50, 40},
         0.1f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto b = c.make();
        b->setBounds (0, 0, 104, 104);
        // Derived from the expected alpha: 0.3 gives an enabled button, 0.1 a disabled one.
        b->setEnabled (c.alpha > 0.2f);
        juce::Image image (juce::Image::ARGB, 104, 104, true);
        {
            juce::Graphics g (image);
            b->paintButton (g, false, false);
        }
        const auto solid = image.getPixelAt (c.solid.x + 2, c.solid.y + 2);
        EXPECT_NEAR (solid.getFloatAlpha(), c.alpha, 0.02f);
        // The channels may differ by 4 because a pixel of low alpha holds its colour in few steps:
        // at 0.1 a full channel is stored as about 26 of 255.
        for (const auto& [got, wanted] : {std::pair (solid.getRed(), c.colour.getRed()),
                                          std::pair (solid.getGreen(), c.colour.getGreen()),
                                          std::pair (solid.getBlue(), c.colour.getBlue())})
            EXPECT_NEAR (got, wanted, 4);
        EXPECT_EQ (image.getPixelAt (c.cut.x + 2, c.cut.y + 2).getAlpha(), 0);
    }

    // The complex buttons draw two rings at 0.7 of the alpha behind the glyph, on the right.
    EventMappingEditor::ComplexMappingCreateButton complex (r.editor, hold);
    // The additional 30 in width is the room for the rings, to the right of the square that the
    // glyph takes.
    complex.setBounds (0, 0, 134, 104);
    juce::Image image (juce::Image::ARGB, 134, 104, true);
    {
        juce::Graphics g (image);
        complex.paintButton (g, true, false);
    }
    // The button is painted as highlighted, where the alpha is 0.5, so a ring has 0.7 * 0.5 =
    // 0.35.
    EXPECT_NEAR (image.getPixelAt (129, 45).getFloatAlpha(), 0.35f, 0.02f);
}

} // namespace

namespace
{

// Sets no menu function, so the editor opens its own popup. Dismissing it must leave both mappings
// in the set.
TEST (MappingRows, TheRealMenuClosedWithoutAChoiceDoesNothing)
{
    editor_testing::Catalogue c;
    editor_testing::CustomDocument custom ("midi");
    core::Ref<editor_testing::MappingEverything> mapping (new editor_testing::MappingEverything (&c.centre));
    mapping->setController (custom.controller);
    // Two mappings are needed, because a single one would be removed at once without a menu.
    for (const char* key : {"A", "B"})
        mapping->set().mappings.push_back (
            editor_testing::keyedMapping (mapping->getInputMappings(), c.deck.hold, key));
    EventMappingEditor editor;
    editor.setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get()));

    juce::DocumentWindow window ("rows", juce::Colours::white, 0);
    // The window does not own the editor, which is a local variable here, and is told to let go of
    // it at the end.
    window.setContentNonOwned (&editor, false);
    window.setBounds (20, 20, 500, 400);
    window.setVisible (true);
    findSubItem (editor, "Deck_cat")->setOpen (true);
    findSubItem (editor, "Pads 1_cat")->setOpen (true);

    // Runs on the message thread while the test waits. It checks repeatedly whether something
    // modal is up, since the menu appears some time after the click, and then dismisses it.
    struct Closer : juce::Timer
    {
        bool closed = false;
        void timerCallback() override
        {
            if (juce::Component::getCurrentlyModalComponent() != nullptr)
            {
                juce::PopupMenu::dismissAllActiveMenus();
                closed = true;
                stopTimer();
            }
        }
    } closer;
    // Started before the click, so that the timer is already running when the menu opens.
    closer.startTimer (20);

    EventMappingEditor::SimpleMappingRemoveButton remove (editor, c.deck.hold);
    // Put into the visible window so that the menu has a component on screen to open from.
    window.getContentComponent()->addAndMakeVisible (remove);
    remove.setBounds (0, 0, 20, 20);
    remove.triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return closer.closed; }));
    // The flag is set when the menu is dismissed, which may be before its result arrives. Running
    // the loop a little longer lets a wrong removal show itself before the mappings are counted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (mapping->set().mappings.size(), 2u);
    window.getContentComponent()->removeChildComponent (&remove);

    // A picture of the editor with two categories open, for a person to look at.
    juce::PNGImageFormat png;
    juce::FileOutputStream out (
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("event-mapping-editor.png"));
    // If the file can't be opened the picture is left out; the test does not fail for it.
    if (out.openedOk())
    {
        // A FileOutputStream on an existing file starts at its end, so the position is set back
        // and the old picture cut off before writing.
        out.setPosition (0);
        out.truncate();
        png.writeImageToStream (editor.createComponentSnapshot (editor.getLocalBounds()), out);
    }
    window.clearContentComponent();
}

} // namespace

namespace
{

// Goes the whole way from a click in the row to a stored mapping: the click opens the learn
// window, a key event goes into its engine, a button press closes it, and the key is then found in
// the set.
TEST (MappingRows, TheCreateButtonOfAKeyboardRowOpensTheLearnWindowWhoseKeyBecomesTheMapping)
{
    editor_testing::Catalogue c;
    editor_testing::CustomDocument keyboard ("keyboard");
    core::Ref<control::KeyboardControllerMapping> keys (
        new control::KeyboardControllerMapping (&c.centre, &c.aliases));
    keys->setController (keyboard.controller);
    EventMappingEditor editor;
    editor.setControllerMapping (core::Ref<control::ControllerMapping> (keys.get()));
    auto* deck = findSubItem (editor, "Deck_cat");
    deck->setOpen (true);
    std::unique_ptr<juce::Component> row (
        findSubItem (*deck, c.deck.hold.toString() + "_id")->createItemComponent());
    row->setSize (400, 20);

    // Stands in for the user. The learn window is modal and appears while the test is waiting, so
    // a timer has to operate it.
    struct Learner : juce::Timer
    {
        control::KeyboardControllerMapping* mapping;
        juce::String title;
        void timerCallback() override
        {
            auto* mapper = mapping->getLiveMapper();
            // There is no mapper until the click has been handled, and its window may not be modal
            // yet; in both cases the next tick tries again.
            auto* window = mapper != nullptr ? mapper->getWindow() : nullptr;
            if (window == nullptr || !window->isCurrentlyModal())
                return;
            // Stopped before anything is sent, so the key and the button press happen once.
            stopTimer();
            title = window->getName();
            // Given straight to the engine, so the test does not depend on which window has the
            // keyboard focus.
            mapper->getEngine().eventReceived (keyboard_testing::keyEvent ("K"));
            window->buttonClicked (window->getButton (0));
        }
    } learner;
    learner.mapping = keys.get();
    learner.startTimer (20);

    // The control has no mapping yet, so child 2 is the create button.
    dynamic_cast<juce::Button*> (row->getChildComponent (2))->triggerClick();
    // Both conditions are needed: the live mapper is also null before the window opens, and the
    // title is already set while the window is still closing.
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return learner.title.isNotEmpty() && keys->getLiveMapper() == nullptr; }));
    EXPECT_EQ (learner.title, "Keyboard control mapping for \"Hold\"");

    auto& set = keys->getInputMappings();
    control::EventMapping learnt;
    // Reads the first mapping of the control into learnt, which must hold just the one event that
    // was sent.
    set.getMapping (set.mappingForControl (c.deck.hold), 0, learnt);
    ASSERT_EQ (learnt.getEventCount(), 1);
    EXPECT_EQ (learnt.getFirstEvent()->getDescription (false), "K");
    // Detaches the editor from the mapping while both still exist.
    editor.setControllerMapping ({});
}

} // namespace
