/*
 * Checks that the list and button editors keep what they show in step with the property value they
 * edit, and that the check list row is laid out as expected. Each editor test builds a prototype
 * that holds the choices, has editor_test_support::create make the component for a value, then
 * changes one side and reads the other. A value holds either the index of a choice or its text,
 * and the editors have to write back in the same form. The two editors differ on a bad index: the
 * list shows nothing, while the buttons fall back to the first choice and store it.
 */
#include "settings/CheckListLookAndFeel.h"
#include "settings/EnumerablePropertyEditor.h"
#include "settings/EnumerablePropertyEditorComponent.h"
#include "settings/ListPropertyEditor.h"
#include "settings/ListPropertyEditorComponent.h"
#include "settings/PropertyValue.h"

#include "settings/tests/support/EditorComponentSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace choice_editor_test
{

/** Counts the writes into a value. */
struct WriteCounter : settings::PropertyValueListener
{
    int writes = 0;
    // The count rises when the callback arrives, so a test has to let messages run before it
    // trusts the total.
    void propertyValueChangedAsync (const settings::PropertyValue*, int) override { ++writes; }
};

const juce::StringArray abc{"A", "B", "C"};
} // namespace choice_editor_test

TEST (ListPropertyEditorComponent, AnIntegerValueIsTheIndexOfTheChoice)
{
    settings::PropertyValue value (2);
    const settings::ListPropertyEditor prototype (choice_editor_test::abc);
    auto list = editor_test_support::create<settings::ListPropertyEditorComponent> (prototype, value);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getComboBox().getText(), "C");

    // Item ids are position + 1, because a JUCE combo box keeps id 0 for no selection, so id 1
    // stores index 0. The synchronous notification makes the write happen before the next line
    // reads the value.
    list->getComboBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (value.getInt(), 0);

    // An index below or above the valid range 0 to 2 leaves the box blank instead of being
    // clamped.
    value.setInt (-1);
    EXPECT_EQ (list->getComboBox().getText(), "");
    value.setInt (7);
    EXPECT_EQ (list->getComboBox().getText(), "");
    // After a bad index the box still works: id 2 replaces the stored 7 with index 1.
    list->getComboBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (value.getInt(), 1);
}

TEST (ListPropertyEditorComponent, AStringValueIsTheTextOfTheChoice)
{
    settings::PropertyValue value (juce::String ("B"));
    // The empty choice gets no item but still uses up a position. "A" has id 1, "B" id 3 and "C"
    // id 4, which makes three items in a list of four choices.
    const settings::ListPropertyEditor prototype (juce::StringArray{"A", "", "B", "C"});
    auto list = editor_test_support::create<settings::ListPropertyEditorComponent> (prototype, value);
    EXPECT_EQ (list->getComboBox().getText(), "B");
    EXPECT_EQ (list->getComboBox().getNumItems(), 3);
    EXPECT_EQ (list->getComboBox().getSelectedId(), 3); // ids stay position + 1

    list->getComboBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (value.getString(), "C");

    // A text that is not among the choices selects nothing, just as an index out of range does.
    settings::PropertyValue unknown (juce::String ("Z"));
    EXPECT_EQ (editor_test_support::create<settings::ListPropertyEditorComponent> (prototype, unknown)
                   ->getComboBox()
                   .getText(),
               "");

    list->setTooltip ("Pick");
    EXPECT_EQ (list->getComboBox().getTooltip(), "Pick");
}

TEST (EnumerablePropertyEditorComponent, OneClickOnAnotherButtonWritesOnce)
{
    for (const bool stringMode : {false, true})
    {
        SCOPED_TRACE (stringMode ? "string" : "int");
        settings::PropertyValue value =
            stringMode ? settings::PropertyValue (juce::String ("A")) : settings::PropertyValue (0);
        const settings::EnumerablePropertyEditor prototype (choice_editor_test::abc, {}, false);
        auto radios =
            editor_test_support::create<settings::EnumerablePropertyEditorComponent> (prototype, value);
        ASSERT_NE (radios, nullptr);
        EXPECT_TRUE (radios->getButton (0).getToggleState());
        // The counter joins after the component exists, so a write made while creating it would
        // not be counted.
        choice_editor_test::WriteCounter counter;
        value.addListener (&counter);

        // triggerClick posts the click as a message, so the test waits for the first write. The
        // extra 20 ms then give a second write time to show up, such as one caused by the old
        // button switching off.
        radios->getButton (2).triggerClick();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return counter.writes > 0; }));
        testing_support::drainMessages (std::chrono::milliseconds (20));

        EXPECT_EQ (counter.writes, 1);
        EXPECT_EQ (value.toString(), stringMode ? "C" : "2");
        EXPECT_FALSE (radios->getButton (0).getToggleState());
        EXPECT_TRUE (radios->getButton (2).getToggleState());
        // The counter is destroyed before the value at the end of each pass, so the value must let
        // go of its pointer first.
        value.removeListener (&counter);
    }
}

TEST (EnumerablePropertyEditorComponent, AnIndexOutsideTheButtonsSwitchesTheFirstOnAndStoresZero)
{
    // One index lies past the last button and one before the first; both take the same fallback.
    for (const int stored : {7, -3})
    {
        SCOPED_TRACE (stored);
        settings::PropertyValue value (stored);
        const settings::EnumerablePropertyEditor prototype (choice_editor_test::abc, {"a", "b"}, false);
        auto radios =
            editor_test_support::create<settings::EnumerablePropertyEditorComponent> (prototype, value);
        EXPECT_TRUE (radios->getButton (0).getToggleState());
        // Creating the editor is enough to overwrite the stored 7 or -3 with 0; no click is
        // needed.
        EXPECT_EQ (value.getInt(), 0);

        for (int i = 0; i < radios->getNumButtons(); ++i)
            EXPECT_EQ (radios->getButton (i).getTooltip(), ""); // 3 labels, 2 tooltips: none
    }
}

TEST (EnumerablePropertyEditorComponent, ButtonsShareTheSpace)
{
    settings::PropertyValue value (0);
    const settings::EnumerablePropertyEditor vertical (juce::StringArray{"1", "2", "3", "4"}, {}, true);
    auto column = editor_test_support::create<settings::EnumerablePropertyEditorComponent> (vertical, value);
    column->setBounds (0, 0, 100, 50);

    // Heights are whole pixels: 50 / 4 gives 12 for each button, and the 2 pixels left over stay
    // empty at the bottom.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (column->getButton (k).getBounds(), juce::Rectangle<int> (0, 12 * k, 100, 12));

    const settings::EnumerablePropertyEditor horizontal (choice_editor_test::abc, {}, false);
    auto row = editor_test_support::create<settings::EnumerablePropertyEditorComponent> (horizontal, value);
    row->setBounds (0, 0, 100, 20);
    // 100 / 3 gives 33, so the third button starts at 2 * 33 = 66 and ends at 99, leaving one
    // pixel free.
    EXPECT_EQ (row->getButton (2).getBounds(), juce::Rectangle<int> (66, 0, 33, 20));
}

TEST (CheckListLookAndFeel, TheTickBoxSitsAtTheRightEdge)
{
    const auto row = settings::CheckListLookAndFeel::layoutRow (200, 20);
    // The box runs from 179.5 to 195.5, which leaves 4.5 of the 200 pixels to its right.
    EXPECT_FLOAT_EQ (row.tickBox.getX(), 179.5f);
    EXPECT_FLOAT_EQ (row.tickBox.getY(), 1.75f);
    EXPECT_FLOAT_EQ (row.tickBox.getWidth(), 16.0f);
    EXPECT_FLOAT_EQ (row.tickBox.getHeight(), 16.0f);
    EXPECT_EQ (row.text, juce::Rectangle<int> (4, 0, 194, 20));
    EXPECT_FLOAT_EQ (row.fontHeight, 15.0f);

    // Drawing a row goes through the same layout without trouble.
    juce::LookAndFeel_V3 base;
    settings::CheckListLookAndFeel look (base);
    juce::ToggleButton button ("Row");
    button.setLookAndFeel (&look);
    button.setSize (200, 20);
    juce::Image image (juce::Image::ARGB, 200, 20, true);
    juce::Graphics g (image);
    // Painting into an image needs no window and happens at once. No pixel is checked here.
    button.paintEntireComponent (g, false);
    // JUCE expects a look to be no longer in use by a component when it is destroyed, so it is
    // taken off first.
    button.setLookAndFeel (nullptr);
}
