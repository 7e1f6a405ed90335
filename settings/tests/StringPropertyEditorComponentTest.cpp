/*
 * Drives the text field that a property editor creates for a PropertyValue, using real keyboard
 * focus in a shown window. FieldInWindow has the prototype create the field and puts it beside a
 * second one, and the tests then focus, type, press keys or move the focus away. Return and a loss
 * of focus write the text into the value, Escape drops it, and changes to the value from outside
 * show up in the field. Focus changes and key answers arrive through messages, which is why the
 * helpers wait or drain.
 */
#include "settings/DefaultPropertyEditor.h"
#include "settings/PropertyValue.h"
#include "settings/StringPropertyEditor.h"
#include "settings/StringPropertyEditorComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using settings::PropertyValue;
using testing_support::waitUntil;

/** A shown window holding a text field for the value and a second field to move the focus to. */
struct FieldInWindow
{
    juce::DocumentWindow window{"Field", juce::Colours::black, 0, true};
    juce::Component content;
    juce::TextEditor elsewhere;
    std::unique_ptr<juce::Component> owned;
    settings::StringPropertyEditorComponent* field = nullptr;

    FieldInWindow (PropertyValue& value, const settings::PropertyEditor& prototype)
    {
        owned = prototype.createComponent (value);
        // The cast gives null if the prototype creates another kind of component, so a test can
        // check the field before using it.
        field = dynamic_cast<settings::StringPropertyEditorComponent*> (owned.get());
        content.setSize (300, 100);
        content.addAndMakeVisible (*owned);
        content.addAndMakeVisible (elsewhere);
        owned->setBounds (10, 10, 140, 20);
        elsewhere.setBounds (10, 50, 140, 20);
        // The window does not take ownership, because the content is a member of this struct.
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
        window.toFront (true);
    }

    // Members are destroyed in reverse order, the content before the window. Detaching it first
    // keeps the window from holding a pointer to a component that is gone.
    ~FieldInWindow() { window.clearContentComponent(); }

    juce::TextEditor& editor() { return field->getTextEditor(); }

    bool focusField()
    {
        editor().grabKeyboardFocus();
        // The window system may grant the focus later, so the result says whether it arrived
        // before the wait ran out.
        return waitUntil ([&] { return editor().hasKeyboardFocus (true); });
    }

    void type (const juce::String& text)
    {
        // With the whole text selected the insertion replaces it; otherwise "43" would be added to
        // the "42" already there.
        editor().selectAll();
        editor().insertTextAtCaret (text);
    }

    /** Presses a key in the field; the field answers Return and Escape through a posted message. */
    void press (int keyCode)
    {
        editor().keyPressed (juce::KeyPress (keyCode));
        testing_support::drainMessages();
    }
};
} // namespace

TEST (StringPropertyEditorComponent, ATextFieldOnAnIntegerShowsParsesAndRestores)
{
    PropertyValue value (42);
    const settings::DefaultPropertyEditor prototype;
    FieldInWindow ui (value, prototype);
    ASSERT_NE (ui.field, nullptr);
    EXPECT_EQ (ui.editor().getText(), "42");

    ASSERT_TRUE (ui.focusField());
    ui.type ("43");
    EXPECT_EQ (value.getInt(), 42); // typing alone writes nothing
    ui.press (juce::KeyPress::returnKey);
    EXPECT_EQ (value.getInt(), 43);

    ASSERT_TRUE (ui.focusField());
    // Text without a leading number parses as 0. It is still committed, so the 43 is lost and the
    // field shows the parsed "0" in place of "abc".
    ui.type ("abc");
    ui.press (juce::KeyPress::returnKey);
    EXPECT_EQ (value.getInt(), 0);
    EXPECT_EQ (ui.editor().getText(), "0");

    ASSERT_TRUE (ui.focusField());
    ui.type ("99");
    ui.press (juce::KeyPress::escapeKey);
    EXPECT_EQ (value.getInt(), 0);
    // Escape brings back the text of the current value, 0, and the typed "99" does not reach the
    // value.
    EXPECT_EQ (ui.editor().getText(), "0");
}

TEST (StringPropertyEditorComponent, MovingTheFocusElsewhereCommits)
{
    PropertyValue value (juce::String ("old"));
    const settings::StringPropertyEditor prototype;
    FieldInWindow ui (value, prototype);

    ASSERT_TRUE (ui.focusField());
    // The field is modal while it is being edited and stops being so once the edit is committed.
    EXPECT_TRUE (ui.field->isCurrentlyModal());
    ui.type ("new");
    ui.elsewhere.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return value.getString() == "new"; }));
    EXPECT_FALSE (ui.field->isCurrentlyModal());
}

TEST (StringPropertyEditorComponent, LeavingTheFieldUnchangedKeepsAPreciseDouble)
{
    PropertyValue value (0.123456789);
    const settings::DefaultPropertyEditor prototype;
    FieldInWindow ui (value, prototype);

    ASSERT_TRUE (ui.focusField());
    ui.elsewhere.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return !ui.editor().hasKeyboardFocus (true); }));
    // The comparison is exact on purpose. Parsing the displayed text back could lose digits, so an
    // untouched field must not write at all, neither on leaving nor on Escape.
    EXPECT_EQ (value.getDouble(), 0.123456789);

    ASSERT_TRUE (ui.focusField());
    ui.press (juce::KeyPress::escapeKey);
    EXPECT_EQ (value.getDouble(), 0.123456789);
}

TEST (StringPropertyEditorComponent, OutsideChangesAndPermissionsReachTheField)
{
    PropertyValue value (true);
    const settings::DefaultPropertyEditor prototype;
    FieldInWindow ui (value, prototype);
    // A bool is shown as "1" or "0".
    EXPECT_EQ (ui.editor().getText(), "1");

    value.setBool (false);
    // No messages are handled in between: the field follows the value before setBool() returns.
    EXPECT_EQ (ui.editor().getText(), "0");

    value.setEditable (false);
    EXPECT_FALSE (ui.field->isEnabled());
    value.setEditable (true);
    EXPECT_TRUE (ui.field->isEnabled());

    ui.field->setTooltip ("Name");
    // The tooltip is set on the outer component but has to reach the inner text editor, which lies
    // under the mouse.
    EXPECT_EQ (ui.editor().getTooltip(), "Name");
}
