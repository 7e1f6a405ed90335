// The image button as a chooser: its options from elements and data sources, its selection, the states
// that select options, and the option menu with its rows.

#include "skin/widgets/StylableImageButtonComponent.h"

#include "datasources/DataSource.h"
#include "skin/tests/support/ActionRig.h"
#include "skin/tests/support/ButtonEars.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/OptionMenuRows.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace button_options_test
{

using control::ControlValue;
using maquillage::DataSource;
using maquillage::StylableImageButtonComponent;
using Option = StylableImageButtonComponent::Option;

/** Counts the value notices and clicks of one button. */
struct ValueEar : StylableImageButtonComponent::Listener, juce::Button::Listener
{
    void buttonValueChanged (StylableImageButtonComponent*) override { ++values; }
    void buttonClicked (juce::Button*) override { ++clicks; }
    int values = 0, clicks = 0;
};

/** A button of 80 by 20 on a window, made from the element text, with an ear. */
struct Chooser
{
    // The parsed element dies with the constructor, so the button has to take all it needs from it
    // inside initialise(). The ear is added only afterwards, yet it still hears of an option
    // selected by the element, because that notice is sent later through the message queue.
    explicit Chooser (const juce::String& elementText)
    {
        const auto element = juce::parseXML (elementText);
        button->initialise ({}, "Choose", nullptr, nullptr, element.get());
        // addListener() is overloaded for both listener types and the ear is both, so each call
        // needs the cast to pick one overload.
        button->addListener (static_cast<StylableImageButtonComponent::Listener*> (&ear));
        button->addListener (static_cast<juce::Button::Listener*> (&ear));
        button->setBounds (100, 100, 80, 20);
        button->addToDesktop (0);
        button->setVisible (true);
    }

    // Menus are dismissed here because the body runs before the members are destroyed, so the
    // button a menu points to still exists. The button itself may be gone already, since some
    // tests delete it, hence the check for null before its source is asked for.
    ~Chooser()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (button != nullptr && button->getDataSource() != nullptr)
            button->getDataSource()->removeListener (button.get());
    }

    /** A press of the mouse on the button. */
    void press()
    {
        // The handlers are called directly, with no real mouse involved. The point lies inside the
        // 80 by 20 button, and press and release share it, so this counts as a click and not as a
        // drag.
        button->mouseDown (skin_testing::mouseEventAt (*button, {10.0f, 10.0f}));
        button->mouseUp (skin_testing::mouseEventAt (*button, {10.0f, 10.0f}));
    }

    // Held by pointer so that a listener or a test can delete the button while the rest of the
    // chooser lives on.
    std::unique_ptr<StylableImageButtonComponent> button = std::make_unique<StylableImageButtonComponent>();
    ValueEar ear;
};

/** "text:id" of each top-level option, "|" for a separator, "#text" for a header and the children in
    brackets. */
juce::String describe (const std::vector<std::unique_ptr<Option>>& options)
{
    // A separator is recognised by its empty text, so that is tested before the header flag.
    // Children are described by recursion: A with id 1 and a child B with id 2 gives "A:1[B:2]".
    juce::StringArray parts;
    for (const auto& option : options)
    {
        if (option->text.isEmpty())
            parts.add ("|");
        else if (option->sectionHeader)
            parts.add ("#" + option->text);
        else
            parts.add (option->text + ":" + juce::String (option->id) +
                       (option->children.empty() ? juce::String() : "[" + describe (option->children) + "]"));
    }
    return parts.joinIntoString (" ");
}

/** The shown menu's rows in the same form. */
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    // The iterator stays on one level, so submenus are entered by the recursion below. A ticked
    // row gets a "*" after its id, which is how the tests see the selection in the menu.
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        const auto& row = item.getItem();
        if (row.isSeparator)
            parts.add ("|");
        else if (row.isSectionHeader)
            parts.add ("#" + row.text);
        else
            parts.add (row.text + ":" + juce::String (row.itemID) + (row.isTicked ? "*" : "") +
                       (row.subMenu != nullptr ? "[" + describe (*row.subMenu) + "]" : juce::String()));
    }
    return parts.joinIntoString (" ");
}

/** A source of entries with the given texts; single selection unless told. */
std::unique_ptr<DataSource> sourceOf (std::initializer_list<const char*> texts, int selection = 0)
{
    // Each text goes in under "default", the property the button takes an option's text from.
    // Entries keep the order given, which matters because option ids are counted from their
    // position.
    auto source = std::make_unique<DataSource> ("data://choices", selection, 0);
    for (auto* text : texts)
    {
        juce::PropertySet item;
        item.setValue ("default", text);
        source->addItem (item, false);
    }
    return source;
}

/** The menu window showing, as the modal component. */
juce::Component* menuWindow()
{
    // Null while nothing is modal, so callers wait for it after opening a menu. Once a question is
    // up over the menu, this gives the question instead.
    return juce::Component::getCurrentlyModalComponent();
}

} // namespace button_options_test

using namespace button_options_test;

// Every case builds a fresh button from its options and compares the whole list as one string, so
// an option too many fails as surely as one missing.
TEST (StylableImageButtonOptions, ElementsGiveOptionsSeparatorsAndHeaders)
{
    struct Case
    {
        const char* name;
        juce::String options;
        juce::String expected;
    };
    // The text "---" makes a separator, kept only when an entry stands before it on the same
    // level: at the start of the list or as a parent's first child it is dropped. The escaped
    // ">>>" makes a header and is cut from its text. An option whose parent id matches no option
    // is left out, not moved to the top level.
    const Case cases[] = {
        {"a separator between", "<option id='1'>A</option><option>---</option><option id='2'>B</option>",
         "A:1 | B:2"},
        {"a leading separator", "<option>---</option><option id='1'>A</option>", "A:1"},
        {"a separator in a parent without children",
         "<option id='1'>A</option><option parentId='1'>---</option><option id='2' parentId='1'>B</option>",
         "A:1[B:2]"},
        {"a header", "<option>&gt;&gt;&gt;Drums</option><option id='1'>Kick</option>", "#Drums Kick:1"},
        {"a feature leaves one out",
         "<option id='1' feature='noSuchFeature'>A</option><option id='2'>B</option>", "B:2"},
        {"an unknown parent", "<option id='1'>A</option><option id='2' parentId='7'>B</option>", "A:1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Chooser chooser ("<button>" + c.options + "</button>");
        EXPECT_EQ (describe (chooser.button->getOptions()), c.expected);
    }

    // A selected option is selected with notification, which comes later.
    Chooser selected ("<button><option id='1'>A</option><option id='2' selected='true'>B</option></button>");
    // The selection itself holds at once and only the notice waits. No message has been dispatched
    // since the button was made, so the count is still 0 until waitUntil() lets the queue run.
    EXPECT_EQ (selected.button->getSelectedId(), 2);
    EXPECT_EQ (selected.button->getText(), "B");
    EXPECT_EQ (selected.ear.values, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return selected.ear.values == 1; }));
}

TEST (StylableImageButtonOptions, ASourcesItemsBecomeOptionsWithOneLevelOfChildren)
{
    Chooser chooser ("<button/>");
    auto source = sourceOf ({"Kits", "###Rock", "###Jazz", "Loops"});
    // Adding the button with true also hands it the present entries, since the options are there
    // on the next line without any further call. The "###" prefix puts an entry under the last one
    // without it. Ids are the entry's index plus one, children included, so Loops at index 3 gets
    // id 4.
    source->addListener (chooser.button.get(), true);
    EXPECT_EQ (describe (chooser.button->getOptions()), "Kits:1[Rock:2 Jazz:3] Loops:4");

    // Selecting option 3 selects the source's index 2.
    chooser.button->setSelectedId (3, false);
    // The way back from id to index takes one off: id 3 is index 2, Jazz.
    EXPECT_TRUE (source->isSelected (2));
    EXPECT_EQ (chooser.button->getSelectedIds(), juce::Array<int> (3));

    // After a rebuild the item of the button's text is selected again, though the source does not say so.
    source->select (2, false, false);
    auto item = source->getItem (0);
    // A second Kits at the front moves Jazz from index 2 to 3, so its id becomes 4. Had the button
    // kept the old id 3, it would now stand on Rock. The button is told of the change by hand on
    // the next line.
    source->insertItem (item, 0, false);
    chooser.button->dataSourceChanged (source.get());
    EXPECT_EQ (chooser.button->getSelectedId(), 4) << describe (chooser.button->getOptions());
    // The source is declared after the chooser and so is destroyed first; the button is taken off
    // it while both still exist.
    source->removeListener (chooser.button.get());
}

TEST (StylableImageButtonOptions, StatesSelectOptionsSilently)
{
    const juce::String two = "<button><option id='1'>Off</option><option id='2'>On</option></button>";
    Chooser logic (two);
    // A logic value picks between the two options by position: true gives the second, with id 2,
    // and sets the toggle state along with it.
    logic.button->setControlValue ({}, ControlValue (ControlValue::logicTag, true));
    EXPECT_EQ (logic.button->getSelectedId(), 2);
    EXPECT_TRUE (logic.button->getToggleState());

    Chooser offset ("<button><param name='controlOffset' value='1'/><option id='1'>A</option>"
                    "<option id='2'>B</option><option id='3'>C</option><option id='4'>D</option></button>");
    // The offset is added to the incoming integer before it is taken as an id: 3 + 1 selects
    // option 4.
    offset.button->setControlValue ({}, ControlValue (ControlValue::integerTag, 3));
    EXPECT_EQ (offset.button->getSelectedId(), 4);

    // A text of another letter case selects its option and reaches the node quietly.
    struct TextEar : maquillage::LayoutComponent::Listener
    {
        void textChanged (maquillage::LayoutComponent*) override { ++texts; }
        int texts = 0;
    } textEar;
    auto widget = std::make_unique<StylableImageButtonComponent>();
    // Ownership moves into the node below, so this plain pointer is kept to reach the button
    // afterwards. It is valid as long as the node lives.
    auto* named = widget.get();
    named->initialise ({}, {}, nullptr, nullptr, juce::parseXML (two).get());
    maquillage::LayoutComponent node (std::move (widget));
    node.addListener (&textEar);
    named->setControlValue ({}, ControlValue (ControlValue::stringTag, "on"));
    EXPECT_EQ (named->getSelectedId(), 2);
    // The node gets the option's own spelling "On", not the "on" that came in.
    EXPECT_EQ (node.getOwnText(), "On");
    EXPECT_EQ (textEar.texts, 0);

    // Notices are queued, so a count of 0 proves something only after the queue has been given
    // time to run.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (logic.ear.values + offset.ear.values, 0) << "nothing goes back";
    node.removeListener (&textEar);
}

// With hideComboIfUnnecessary two options behave as a switch and no menu is shown; without it the
// same two options open a menu. Both ways start from the same options, so only the parameter makes
// the difference.
TEST (StylableImageButtonOptions, TwoOptionsSwapOnAPressOrTheMenuOpensOnIt)
{
    const juce::String options = "<option id='1'>A</option><option id='2'>B</option>";
    Chooser swapping ("<button><param name='hideComboIfUnnecessary' value='true'/>" + options + "</button>");
    // Nothing is selected at first, so the first press takes option 1. From then on a press goes
    // to the other option: 2, then back to 1.
    for (const int expected : {1, 2, 1})
    {
        swapping.press();
        EXPECT_EQ (swapping.button->getSelectedId(), expected);
        EXPECT_FALSE (swapping.button->isMenuShowing());
    }

    Chooser menu ("<button><param name='itemHeight' value='30'/>" + options + "</button>");
    // Selected silently, so that the single notice counted further down can come only from the
    // choice in the menu.
    menu.button->setSelectedId (2, true);
    menu.button->mouseDown (skin_testing::mouseEventAt (*menu.button, {10.0f, 10.0f}));
    ASSERT_TRUE (menu.button->isMenuShowing()) << "on the press itself";
    menu.button->mouseUp (skin_testing::mouseEventAt (*menu.button, {10.0f, 10.0f}));
    ASSERT_NE (menu.button->getShownMenu(), nullptr);
    EXPECT_EQ (describe (*menu.button->getShownMenu()), "A:1 B:2*");
    // The menu is tied to the button: at least as wide as its 80 pixels, in one column, with the
    // selected option 2 kept in view. The row height is the 30 of the itemHeight parameter, which
    // is not held to the limit of 24 that applies without it.
    const auto& shown = menu.button->getMenuOptions();
    EXPECT_EQ (shown.getTargetComponent(), menu.button.get());
    EXPECT_EQ (shown.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (shown.getMinimumWidth(), 80);
    EXPECT_EQ (shown.getMaximumNumColumns(), 1);
    EXPECT_EQ (shown.getStandardItemHeight(), 30);

    // The choice is selected with notification once the menu has gone.
    ASSERT_TRUE (testing_support::waitUntil ([] { return menuWindow() != nullptr; }));
    // Ending the modal state with a row's id stands for a click on that row; a menu that is
    // dismissed ends with 0, as further down. The result arrives through the message queue, so the
    // checks after it have to wait.
    menuWindow()->exitModalState (1);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return menu.button->getSelectedId() == 1; }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return menu.ear.values == 1; }));
    EXPECT_FALSE (menu.button->isMenuShowing());

    // Dismissed: nothing changes. Without an item height the row is the button's height within 12 to 24.
    Chooser plain ("<button>" + options + "</button>");
    // A height of 40 lies above the range, so the row is cut to 24.
    plain.button->setSize (80, 40);
    plain.button->showPopup();
    EXPECT_EQ (plain.button->getMenuOptions().getStandardItemHeight(), 24);
    ASSERT_TRUE (testing_support::waitUntil ([] { return menuWindow() != nullptr; }));
    menuWindow()->exitModalState (0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !plain.button->isMenuShowing(); }));
    // The queue runs once more after the menu has gone, so that a notice wrongly sent on dismissal
    // would still be counted.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (plain.button->getSelectedIds(), juce::Array<int>());
    EXPECT_EQ (plain.ear.values, 0);
}

TEST (StylableImageButtonOptions, ASelectionTellsListenersLaterLastFirstUntilOneDeletesTheButton)
{
    using Ear = skin_testing::OrderedButtonEar;

    // The two ears are added after the chooser's own, so the last one added, with id 2, is called
    // first. It deletes the button, and the round must stop there: going on would call the
    // remaining listeners for a button that no longer exists.
    Chooser chooser ("<button><option id='1'>A</option><option id='2' enabled='false'>B</option></button>");
    std::vector<int> heard;
    Ear ears[2];
    for (int i = 0; i < 2; ++i)
    {
        ears[i].heard = &heard;
        ears[i].id = i + 1;
        chooser.button->addListener (&ears[i]);
    }
    // The ear gets the address of the owning pointer, so deleting through it leaves null behind,
    // which is what the wait below looks for.
    ears[1].deletes = &chooser.button;
    chooser.button->setSelectedId (1, false);
    EXPECT_TRUE (heard.empty());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return chooser.button == nullptr; }));
    // Ear 1 was still to come and must not be in the list.
    EXPECT_EQ (heard, std::vector<int> ({2}));

    // A disabled option is not selected; a text that is no number shows the base text.
    Chooser other ("<button><param name='controlValue' value='7'/><option id='1'>A</option>"
                   "<option id='2' enabled='false'>B</option></button>");
    other.button->setSelectedId (1, true);
    // Option 2 exists but is disabled, so the call leaves the selection on 1 instead of clearing
    // it.
    other.button->setSelectedId (2, false);
    EXPECT_EQ (other.button->getSelectedId(), 1);
    // Methods invoked by name take their argument as text. "first" gives no id, so option 1 loses
    // the selection and the text falls back to "Choose", the one handed to initialise(). The
    // selected ids then come from the controlValue parameter, 7, though no option has that id.
    other.button->invokeMethod ("setSelectedId", "first");
    EXPECT_EQ (other.button->getText(), "Choose");
    EXPECT_EQ (other.button->getSelectedIds(), juce::Array<int> (7))
        << "the value stands for an id without option";
}

TEST (StylableImageButtonOptions, WithABoundSourceTheActionManagerHearsASelectionOnce)
{
    skin_testing::ActionRig rig;
    auto node =
        rig.node (std::make_unique<StylableImageButtonComponent>(), "<button onValueChanged='pick'/>");
    auto* button = dynamic_cast<StylableImageButtonComponent*> (node->getComponent());
    auto source = sourceOf ({"Kits", "Loops", "Fx"});
    // The selection goes to the bound source as well as to the listeners. The script list is
    // compared as a whole, so a change reported back by the source must not add a second entry.
    source->addListener (button, true);
    ValueEar ear;
    button->addListener (static_cast<StylableImageButtonComponent::Listener*> (&ear));

    button->setSelectedId (3, false);
    // The ear serves as the signal that the queued notice has gone out; only then is the script
    // list worth comparing.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return ear.values == 1; }));
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:buttonValueChanged|pick(3)"));
    source->removeListener (button);
}

/** A chooser over "Loops" and a user entry "Kit", and a click on Kit's delete button in its menu. */
struct DeletableRig
{
    // The members exist by now, so Kit is appended behind Loops as index 1. Only Kit carries
    // userEditableEntryType, which makes its row a deletable one. The button is added last and so
    // gets both entries at once.
    DeletableRig()
    {
        juce::PropertySet kit;
        kit.setValue ("default", "Kit");
        kit.setValue ("userEditableEntryType", 1);
        source->addItem (kit, false);
        source->addListener (chooser.button.get(), true);
    }

    /** Opens the menu and clicks the delete button of its deletable row; the question that comes up. */
    juce::AlertWindow* clickDelete()
    {
        // Returns null when the menu, the row or the question does not come up in time, so that
        // the caller can stop with an assertion instead of going on without a window.
        chooser.button->showPopup();
        if (!testing_support::waitUntil ([] { return menuWindow() != nullptr; }))
            return nullptr;
        juce::Component* window = menuWindow();
        maquillage::DeletableItemComponent* row = nullptr;
        const auto found = testing_support::waitUntil (
            [&]
            {
                // A lambda cannot call itself by name, hence the std::function. It walks the whole
                // tree below the menu window, and the walk is repeated until a row turns up. With
                // several deletable rows the last one met would win; this menu has one.
                std::function<void (juce::Component&)> find = [&] (juce::Component& c)
                {
                    if (auto* deletable = dynamic_cast<maquillage::DeletableItemComponent*> (&c))
                        row = deletable;
                    for (auto* child : c.getChildren())
                        find (*child);
                };
                find (*window);
                return row != nullptr;
            });
        if (!found)
            return nullptr;
        // triggerClick() only posts the click, so the question appears some messages later.
        row->getDeleteButton().triggerClick();
        juce::AlertWindow* question = nullptr;
        testing_support::waitUntil (
            [&]
            {
                // The menu is still the modal component at first. The cast gives null for it, so
                // the wait goes on until the alert window has taken its place.
                question = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                return question != nullptr;
            });
        return question;
    }

    Chooser chooser{"<button/>"};
    std::unique_ptr<DataSource> source = sourceOf ({"Loops"});
};

TEST (StylableImageButtonOptions, ADeleteRowAsksBeforeItRemovesTheEntry)
{
    DeletableRig rig;
    // Cancel has to come first: after OK the entry is gone and a second round would find no row to
    // click.
    for (const bool confirm : {false, true})
    {
        SCOPED_TRACE (confirm ? "OK" : "Cancel");
        auto* alert = rig.clickDelete();
        ASSERT_NE (alert, nullptr);
        EXPECT_TRUE (rig.chooser.button->isAskingRemoval()) << "asked without a loop of its own";

        // The message is read out through a label of the window's own.
        auto question = alert->getName() + ":";
        for (auto* child : alert->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                question << " " << label->getText();
        EXPECT_EQ (question, "Remove: Remove. Are you sure you want to remove \"Kit\"?")
            << "title, then title and message";
        alert->exitModalState (confirm ? 1 : 0);
        // Both the question and the menu must be down before the next round, which opens the menu
        // afresh.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !rig.chooser.button->isAskingRemoval(); }));
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !rig.chooser.button->isMenuShowing(); }));
        // The source starts with Loops and Kit: Cancel leaves both, OK leaves one.
        EXPECT_EQ (rig.source->getNumItems(), confirm ? 1 : 2);
    }

    // The button is not told by hand here. The new menu lacks Kit because the removal reached the
    // options through the source.
    rig.chooser.button->showPopup();
    ASSERT_NE (rig.chooser.button->getShownMenu(), nullptr);
    EXPECT_EQ (describe (*rig.chooser.button->getShownMenu()), "Loops:1");
}

TEST (StylableImageButtonOptions, AButtonDeletedWhileItsRemovalQuestionIsUpTakesItDownAndRemovesNothing)
{
    // A plug-in's host may delete the skin while the question is up: it goes with the button.
    DeletableRig rig;
    ASSERT_NE (rig.clickDelete(), nullptr);
    // The source would keep a pointer to a deleted button, and the chooser's destructor cannot
    // take it off once the button is null, so it is done here first.
    rig.source->removeListener (rig.chooser.button.get());
    rig.chooser.button.reset();
    auto* modal = juce::ModalComponentManager::getInstance();
    EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
    // If the wait above failed, a window left modal would disturb the tests that follow; this
    // closes it in any case.
    modal->cancelAllModalComponents();
    EXPECT_EQ (rig.source->getNumItems(), 2);
}

TEST (StylableImageButtonOptions, RowsDrawTheirIconKeyTextAndDeleteButton)
{
    // A vector icon alone is drawn into a square of 14 pixels times the display's scale.
    juce::DrawablePath dot;
    juce::Path circle;
    circle.addEllipse (0.0f, 0.0f, 10.0f, 10.0f);
    dot.setPath (circle);
    dot.setFill (juce::Colours::red);
    EXPECT_EQ (maquillage::mainWindowDisplayScale(), 1.0f) << "no main window";
    for (const float scale : {1.0f, 2.0f})
    {
        maquillage::IconItemComponent row ("Open", true, false, {}, &dot, -1, scale);
        // The side is 14 at scale 1 and 28 at scale 2.
        EXPECT_EQ (row.getImage().getWidth(), static_cast<int> (14 * scale));
        EXPECT_EQ (row.getImage().getHeight(), static_cast<int> (14 * scale));
    }

    // The key text after "<end>" is drawn at the right.
    const maquillage::OptionRowText split ("Open<end>Ctrl+O");
    EXPECT_EQ (split.text, "Open");
    EXPECT_EQ (split.shortcut, "Ctrl+O");
    // The snapshot starts out transparent, so any alpha above 0 is something drawn. Only the
    // columns 230 to 299 of the 300 are searched, which the short "Open" at the left does not
    // reach; the second check, without key text, confirms that.
    const auto inkAtRight = [] (const juce::String& name)
    {
        maquillage::IconItemComponent row (name, true, false, {}, nullptr, -1, 1.0f);
        row.setSize (300, 24);
        const auto shot = row.createComponentSnapshot (row.getLocalBounds());
        for (int x = 230; x < 300; ++x)
            for (int y = 0; y < 24; ++y)
                if (shot.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    };
    EXPECT_TRUE (inkAtRight ("Open<end>Ctrl+O"));
    EXPECT_FALSE (inkAtRight ("Open"));

    // A delete row is half again as tall and a quarter wider than a plain row, its "X" at the right.
    StylableImageButtonComponent owner;
    maquillage::DeletableItemComponent deletable (owner, "Kit", 3, false);
    int plainWidth = 0, plainHeight = 0, width = 0, height = 0;
    // The plain size is asked of the same look and feel, so the proportions hold whatever font it
    // uses. The divisions are in whole numbers, as in the expectations: a plain height of 21 would
    // give 21 + 10 = 31.
    deletable.getLookAndFeel().getIdealPopupMenuItemSize ("Kit", false, -1, plainWidth, plainHeight);
    deletable.getIdealSize (width, height);
    EXPECT_EQ (height, plainHeight + plainHeight / 2);
    EXPECT_EQ (width, plainWidth + plainWidth / 4);
    deletable.setSize (120, 30);
    // The button is a square of 18 flush with the right edge, 120 - 18 = 102, and centred in
    // height, (30 - 18) / 2 = 6.
    EXPECT_EQ (deletable.getDeleteButton().getBounds(), juce::Rectangle<int> (102, 6, 18, 18));
    EXPECT_EQ (deletable.getDeleteButton().getButtonText(), "X");
    EXPECT_EQ (deletable.getDeleteButton().getTooltip(), "delete");
}
