/*
 * Drives the controller list box, its filtering model, the info window and the icon editor, mostly
 * by calling their handlers directly. The model translates visible rows into list indices, and a
 * search text or a change to the list alters that translation, so a row number holds only for the
 * current filter. An edit works on a copy of the record that goes back through a callback on
 * acceptance, and cancelling leaves the record alone. Windows and file choosers do not block, so
 * tests run the message loop until they have appeared or gone.
 */
#include "mapping/editor/ControllerInfoWindow.h"
#include "mapping/editor/ControllerListBoxModel.h"
#include "mapping/tests/support/ControllerEditorFixtures.h"

#include "foundation/tests/support/PendingChooser.h"

#include <gtest/gtest.h>

namespace
{

using controller_testing::MidiLikeList;

// Model and box refer to the list, and the ear refers to the counter, so each is declared after
// what it uses. Reordering the members would leave references to objects not yet built or already
// destroyed.
struct Box
{
    MidiLikeList midi;
    control::ControllerListBoxModel model{midi.list};
    control::ControllerListBox box{midi.list, model};
    int changes = 0;

    struct Ear : juce::ChangeListener
    {
        explicit Ear (int& counted) : count (counted) {}
        int& count;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } ear{changes};

    Box()
    {
        box.setSize (300, 400);
        box.addChangeListener (&ear);
    }
    // The ear is destroyed before the box, because it is declared later, so it has to be taken off
    // while both still exist.
    ~Box() { box.removeChangeListener (&ear); }

    juce::String rows()
    {
        juce::StringArray models;
        // Goes through the model's row table instead of the list, so the joined string shows both
        // the filter's choice and its order.
        for (int r = 0; r < model.getNumRows(); ++r)
            models.add (controller_testing::modelAt (midi.list, model.getListIndexOfRow (r)));
        return models.joinIntoString ("|");
    }
};

TEST (ControllerListBox, RowsShowIconBadgeAndLabelsAndTurnOrangeWhenSelected)
{
    Box b;
    EXPECT_EQ (b.box.getRowHeight(), 68);
    EXPECT_EQ (b.box.getName(), "Controllers");
    control::Row row (b.midi.at (0));
    row.setBounds (0, 0, 300, 68);
    // The labels start 8 pixels right of the 68 pixel wide icon and end at 76 + 220 = 296, 4
    // before the row's edge. Each of them lies 19 below the one before.
    EXPECT_EQ (row.getModelLabel().getBounds(), juce::Rectangle<int> (76, 8, 220, 15));
    EXPECT_EQ (row.getManufacturerLabel().getBounds(), juce::Rectangle<int> (76, 27, 220, 15));
    EXPECT_EQ (row.getVersionLabel().getBounds(), juce::Rectangle<int> (76, 46, 220, 15));
    EXPECT_EQ (row.getModelLabel().getText(), "APC 40");
    EXPECT_EQ (row.getManufacturerLabel().findColour (juce::Label::textColourId), juce::Colour (0xff555555u));
    EXPECT_EQ (row.getVersionLabel().findColour (juce::Label::textColourId), juce::Colour (0xff555555u));
    // Both start as true, so false afterwards shows that the row really reported it. The row and
    // its labels let clicks through, which leaves selecting to the list box.
    bool self = true, children = true;
    row.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    row.setSelected (true);
    juce::Image image (juce::Image::ARGB, 300, 68, true);
    {
        juce::Graphics g (image);
        row.paint (g);
    }
    // This point is above the first label, right of the icon and left of the badge, so it shows
    // the bare row background.
    EXPECT_EQ (image.getPixelAt (150, 2), juce::Colour (240, 135, 48));
    // The fixture's controller notes the areas it is asked to paint in. The reference cast throws
    // if the list holds another type.
    auto& painted = dynamic_cast<controller_testing::RecordController&> (*b.midi.at (0));
    EXPECT_EQ (painted.iconArea, juce::Rectangle<int> (0, 0, 68, 68));
    EXPECT_EQ (painted.badgeArea, juce::Rectangle<int> (265, 23, 31, 31));
}

TEST (ControllerListBox, OnePropertyMustHoldEverySearchWord)
{
    Box b;
    struct Case
    {
        const char* text;
        const char* rows;
    };
    // Case and the order of words do not matter. "akai 1.1" finds nothing because no single
    // property holds both words, and a text that is empty or all blanks filters nothing out.
    const Case cases[] = {{"akai", "APC 40|APC 40 mkII|APC Mini"},
                          {"apc mini", "APC Mini"},
                          {"MINI apc", "APC Mini"},
                          {"akai 1.1", ""},
                          {"", "APC 40|APC 40 mkII|APC Mini|Launchpad MK2|Mine"},
                          {"   ", "APC 40|APC 40 mkII|APC Mini|Launchpad MK2|Mine"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        b.model.setSearchText (c.text);
        EXPECT_EQ (b.rows(), c.rows);
    }

    b.model.setSearchText ("akai");
    b.midi.list.add (controller_testing::plain (9, "Extra"), false, false, false);
    // The search had left three rows. Adding a controller brings back the full table, the
    // fixture's five and the new one, although the new model name does not match "akai".
    EXPECT_EQ (b.model.getNumRows(), 6);
}

TEST (ControllerListBox, SelectingFollowsTheFilterAndRowsBeyondTheTableHaveNoIndex)
{
    Box b;
    b.model.setSearchText ("novation");
    // The box has to take over the shortened row count before a row is selected in it.
    b.box.updateContent();

    b.box.selectController (b.midi.at (3));
    EXPECT_EQ (b.box.getSelectedRow(), 0);
    EXPECT_EQ (b.box.getSelectedController(), b.midi.at (3));
    // A controller that the filter hides has no row, so asking for it clears the selection and
    // does not keep the earlier one.
    b.box.selectController (b.midi.at (0));
    EXPECT_EQ (b.box.getSelectedRow(), -1);
    EXPECT_EQ (b.box.getSelectedController(), nullptr);

    // One row is shown, so row 1 is already past the end. In the other direction, list indices 0
    // and 2 exist but are filtered out, and they give -1 as well.
    EXPECT_EQ (b.model.getListIndexOfRow (1), -1);
    EXPECT_EQ (b.model.getListIndexOfRow (-1), -1);
    EXPECT_EQ (b.model.getRowOfListIndex (0), -1);
    EXPECT_EQ (b.model.getRowOfListIndex (2), -1);

    // The program's selections tell nobody; only the user's do.
    EXPECT_EQ (b.changes, 0);
    b.model.selectedRowsChanged (0);
    // Running the loop for 10 milliseconds gives a posted change message time to arrive.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (b.changes, 1);
}

TEST (ControllerListBox, ADoubleClickEditsACustomControllersRecordOnly)
{
    Box b;
    int edits = 0;
    bool confirm = false;
    // This editor takes the place of the info window. It changes a copy, and the change reaches
    // the list when confirm is set, so the test can play both cancelling and accepting.
    b.midi.list.setInfoEditor (
        [&] (const control::ControllerInfo& record, juce::Component*, juce::LookAndFeel*,
             const control::ControllerList::Accepted& accepted)
        {
            ++edits;
            auto edited = record;
            edited.setPropertyValue (control::ControllerInfo::model, "Edited");
            if (confirm)
                accepted (edited);
        });
    controller_testing::ChangeCounter counter;
    b.midi.list.addListener (&counter);

    const auto click = controller_testing::clickOn (b.box);
    // Row 0 holds a controller that is not custom, so the editor must not even be asked. Row 4,
    // "Mine", is the custom one.
    b.model.listBoxItemDoubleClicked (0, click);
    EXPECT_EQ (edits, 0);

    b.model.listBoxItemDoubleClicked (4, click);
    EXPECT_EQ (edits, 1);
    EXPECT_EQ (counter.count, 0);
    EXPECT_EQ (controller_testing::modelAt (b.midi.list, 4), "Mine");

    confirm = true;
    control::OwnedInfoWindow owner;
    // Accepting through the list directly gives one notification, where the cancelled edit above
    // gave none.
    b.midi.list.editInfo (b.midi.at (4), nullptr, owner);
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (controller_testing::modelAt (b.midi.list, 4), "Edited");
    // The counter is a local that is destroyed before the list, so it must not stay registered.
    b.midi.list.removeListener (&counter);
}

// Shows the real window on a record, waits for it, then types into it and presses a key; the record takes
// the edits on OK.
bool runInfoWindow (control::ControllerInfo& record, const juce::String& model, int keyCode,
                    std::function<void (control::ControllerInfoWindow&)> check = {})
{
    // The owner holds the window, and its callback refers to locals of this function, which is why
    // the function waits for the window to go before it returns.
    control::OwnedInfoWindow owner;
    bool accepted = false;
    owner.show (record, nullptr, nullptr,
                [&] (const control::ControllerInfo& edited)
                {
                    record = edited;
                    accepted = true;
                });
    auto* window = owner.getWindow();
    // The window becomes modal through the message loop and not within the call to show, so keys
    // are sent after it has done so.
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        { return juce::Component::getCurrentlyModalComponent() == static_cast<juce::Component*> (window); }));
    if (check)
        check (*window);
    // The true makes the text editor announce the change, as typing would.
    window->getEditor().getPropertyEditor (0).getEditor().setText (model, true);
    window->getEditor().getIconEditor().loadFile ({});
    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (keyCode));
    // Closing deletes the window, so the raw pointer must not be used from here on.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return owner.getWindow() == nullptr; }));
    return accepted;
}

TEST (ControllerInfoWindow, ReturnAppliesEveryPropertyAndEscapeLeavesTheRecord)
{
    control::ControllerInfo record;
    record.setPropertyValue (control::ControllerInfo::model, "Before");

    // Escape comes first and on the same record, so "Before" must survive although "Typed" already
    // stood in the field. The second run then applies that very text.
    EXPECT_FALSE (runInfoWindow (record, "Typed", juce::KeyPress::escapeKey,
                                 [] (control::ControllerInfoWindow& window)
                                 {
                                     EXPECT_EQ (window.getName(), "Controller Info");
                                     EXPECT_EQ (window.getEditor().getPropertyEditor (1).getLabel().getText(),
                                                "Manufacturer:");
                                 }));
    EXPECT_EQ (record.getPropertyValue (control::ControllerInfo::model), "Before");

    EXPECT_TRUE (runInfoWindow (record, "Typed", juce::KeyPress::returnKey));
    EXPECT_EQ (record.getPropertyValue (control::ControllerInfo::model), "Typed");
}

TEST (ControllerInfoWindow, TabMovesFromModelToManufacturer)
{
    control::ControllerInfo record;
    control::ControllerInfoWindow window (&record, nullptr);
    window.setVisible (true);
    window.toFront (true);
    auto& modelEditor = window.getEditor().getPropertyEditor (0).getEditor();
    auto& makerEditor = window.getEditor().getPropertyEditor (1).getEditor();
    // A window may receive focus some time after it is shown, so each round asks for focus again
    // until the editor has it.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            modelEditor.grabKeyboardFocus();
            return modelEditor.hasKeyboardFocus (false);
        }));
    EXPECT_TRUE (modelEditor.keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_TRUE (makerEditor.hasKeyboardFocus (false))
        << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                ? juce::Component::getCurrentlyFocusedComponent()->getName() + " / " +
                      juce::Component::getCurrentlyFocusedComponent()->getTitle()
                : juce::String ("none"));
    // The editor leaves Return unhandled, which lets the key travel on to the window, where it
    // confirms.
    EXPECT_FALSE (makerEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (ControllerIconEditor, TakesOnePictureByDropOrFileAndIgnoresTheRest)
{
    testing_support::TempDirectory folder;
    control::ControllerInfo record;
    control::ControllerIconEditor editor (&record);
    EXPECT_FALSE (editor.getViewer().getImage().isValid());

    // A drag is judged by its names alone: there has to be exactly one, with a picture ending in
    // upper or lower case. The paths here need not exist.
    EXPECT_FALSE (editor.isInterestedInFileDrag ({"a.png", "b.png"}));
    EXPECT_TRUE (editor.isInterestedInFileDrag ({"/somewhere/icon.PNG"}));
    EXPECT_TRUE (editor.isInterestedInFileDrag ({"x.gif"}));
    EXPECT_FALSE (editor.isInterestedInFileDrag ({"x.txt"}));

    const auto text = folder.getFolder().getChildFile ("not.png");
    text.replaceWithText ("no picture");
    // The ending passes but the content is no picture, so the drop leaves the record without an
    // icon.
    editor.filesDropped ({text.getFullPathName()}, 0, 0);
    EXPECT_FALSE (record.getIcon().isValid());

    // A 100 by 50 picture: left quarter red, middle green, right quarter blue.
    juce::Image wide (juce::Image::ARGB, 100, 50, true);
    {
        juce::Graphics g (wide);
        g.fillAll (juce::Colours::lime);
        g.setColour (juce::Colours::red);
        // The red strip covers columns 0 to 17 and the blue one 82 to 99, which leaves green from
        // 18 to 81, exactly 64 columns.
        g.fillRect (0, 0, 18, 50);
        g.setColour (juce::Colours::blue);
        g.fillRect (82, 0, 18, 50);
    }
    const auto file = folder.getFolder().getChildFile ("icon.PNG");
    {
        // The block closes the stream, so the whole picture is on disk before the editor reads it.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (wide, out);
    }
    editor.filesDropped ({file.getFullPathName()}, 0, 0);
    const auto icon = record.getIcon();
    ASSERT_TRUE (icon.isValid());
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<int> (0, 0, 64, 64));
    // The icon is the middle 64 columns at their original size: column 1 comes from 18 + 1 = 19
    // and column 62 from 80, both green. Scaling the whole width down would have put red and blue
    // here. The height of 50 is centred in 64, so the top 7 rows stay transparent, and row 2 has
    // alpha 0.
    EXPECT_EQ (icon.getPixelAt (1, 32).getGreen(), 255);
    EXPECT_EQ (icon.getPixelAt (62, 32).getGreen(), 255);
    EXPECT_EQ (icon.getPixelAt (32, 2).getAlpha(), 0);
    EXPECT_TRUE (editor.getViewer().getImage().isValid());
}

TEST (ControllerIconEditor, BrowseOpensAChooserWithoutALoopOfItsOwnThatGoesWithTheEditorUnanswered)
{
    // A plug-in's host may delete the info window while its chooser is up: the chooser goes with the icon
    // editor, and no answer comes back into it.
    testing_support::TempDirectory folder;
    const auto picture = testing_support::writeBlankPicture (folder.file ("icon.png"), 32, 32);
    // Were the click to wait in a loop of its own, this ends the dialog from inside that loop, so that the
    // test fails instead of waiting for ever.
    struct LoopBreaker : juce::Timer
    {
        void timerCallback() override { testing_support::answerPendingChooser ({}); }
    };
    struct Case
    {
        const char* name;
        juce::File chosen;
        bool deleted;
        bool iconTaken;
    };
    // An empty file stands for a cancelled dialog. The deleted case answers with a real picture,
    // so a missing icon there comes from the editor being gone and not from the answer.
    const Case cases[] = {
        {"chosen", picture, false, true}, {"cancelled", {}, false, false}, {"deleted", picture, true, false}};
    auto* modal = juce::ModalComponentManager::getInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        control::ControllerInfo record;
        auto editor = std::make_unique<control::ControllerIconEditor> (&record);
        {
            // The breaker lives just for the click. Its timer stops with the block, so it cannot
            // answer the chooser that the rest of the case is about.
            LoopBreaker breaker;
            breaker.startTimer (20);
            editor->buttonClicked (&editor->getBrowseButton());
        }
        auto* box = testing_support::pendingChooserBox();
        ASSERT_NE (box, nullptr) << "the click returns with its chooser up, waiting for nothing";
        EXPECT_EQ (box->getName(), "Set Mapping Icon");

        if (c.deleted)
        {
            editor.reset();
            // With the editor gone there is no chooser left to answer, so the helper reports
            // false.
            EXPECT_FALSE (testing_support::answerPendingChooser (c.chosen)) << "the chooser went with it";
        }
        else
            ASSERT_TRUE (testing_support::answerPendingChooser (c.chosen));
        // The dialog leaves through the message loop, and the next case has to start without one.
        // The drain after it gives a late answer time to arrive before the icon is checked.
        EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        testing_support::drainMessages (std::chrono::milliseconds (50));
        // The record outlives the editor, so it can be examined in the deleted case too, while the
        // viewer below needs an editor that still exists.
        EXPECT_EQ (record.getIcon().isValid(), c.iconTaken);
        if (editor != nullptr)
        {
            EXPECT_EQ (editor->getViewer().getImage().isValid(), c.iconTaken);
        }
    }
}

} // namespace
