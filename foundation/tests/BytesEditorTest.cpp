/*
 * Edits byte counts through a number field and a unit selector and checks what is written to the
 * value. An editor is bound to a value with edit and shows it in a fitting unit; Return, a loss of
 * focus or the choice of a unit commits number times unit, while Escape goes back to the value.
 * Results may arrive by message, so the tests poll or drain the queue before they check.
 */
#include "foundation/lube/BytesEditor.h"
#include "foundation/lube/BytesType.h"
#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace bytes_editor_test
{

using editor_test_support::EditorWindow;
using editor_test_support::makeValue;
using editor_test_support::ValueLog;
using testing_support::waitUntil;

void pressReturn (lube::BytesEditor& editor)
{
    // Calls the key handler directly, so the editor needs neither a window nor the keyboard focus.
    editor.getNumberField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}

TEST (BytesEditor, ShowsTheCountInItsLargestFittingUnit)
{
    struct Case
    {
        int64_t bytes;
        const char* number;
        const char* unit;
    };
    // Fractions are cut off: 1536 bytes are 1.5 KB and show as 1. Zero shows as 1 Bytes, so the
    // display does not reveal the exact value.
    const Case cases[] = {
        {1536, "1", "KB"}, {2097152, "2", "MB"}, {5, "5", "Bytes"}, {0, "1", "Bytes"}, {3LL << 30, "3", "GB"},
    };

    lube::BytesEditor editor;
    EXPECT_EQ ("MB", editor.getUnitSelector().getText());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        ASSERT_TRUE (editor.edit (makeValue ([&] (lube::Value& v) { v.setBytes (c.bytes); })));
        EXPECT_EQ (c.number, editor.getNumberField().getText());
        EXPECT_EQ (c.unit, editor.getUnitSelector().getText());
    }
}

TEST (BytesEditor, ACommitWithNothingEditedWritesNothing)
{
    // Both counts differ from what is shown: 1536 appears as 1 KB and would come back as 1024, and
    // 0 appears as 1. Committing an untouched field would therefore change the value.
    for (const int64_t bytes : {int64_t (1536), int64_t (0)})
    {
        SCOPED_TRACE (bytes);
        lube::BytesEditor editor;
        auto value = makeValue ([&] (lube::Value& v) { v.setBytes (bytes); });
        ASSERT_TRUE (editor.edit (value));
        ValueLog log (*value);

        pressReturn (editor);
        editor.textEditorFocusLost (editor.getNumberField());
        // Lets any pending write happen first, so that an empty log really means that none was
        // made.
        testing_support::drainMessages();
        EXPECT_EQ ("", log.events);
        EXPECT_EQ (bytes, value->getInt64());
    }
}

TEST (BytesEditor, ChosenUnitCommitsTheTypedNumber)
{
    lube::BytesEditor editor;
    auto value = makeValue ([] (lube::Value& v) { v.setBytes (5); });
    ASSERT_TRUE (editor.edit (value));

    editor.getNumberField().setText ("2048", false);
    // Unit 2 is KB: 2048 * 1024 = 2097152, which the editor then shows as 2 MB.
    editor.getUnitSelector().setSelectedId (2, juce::sendNotificationAsync);
    ASSERT_TRUE (waitUntil ([&] { return value->getInt64() == 2097152; }));
    EXPECT_EQ ("2", editor.getNumberField().getText());
    EXPECT_EQ ("MB", editor.getUnitSelector().getText());

    // Escape restores the display from the value.
    editor.getNumberField().setText ("77", false);
    editor.getNumberField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitUntil ([&] { return editor.getNumberField().getText() == "2"; }));
    EXPECT_EQ (2097152, value->getInt64());
}

TEST (BytesEditor, HugeNumbersAreLimitedToTheSixtyFourBitRange)
{
    struct Case
    {
        const char* text;
        int unit;
        int64_t stored;
    };
    // Units 1 to 4 are Bytes, KB, MB and GB. 9000000000 GB would be about 9.66e18 bytes, above the
    // 64-bit maximum of about 9.22e18, and is held at the limit instead of wrapping. Letters after
    // a number are ignored, so " -3 KB" gives -3 * 1024, and text without a number counts as 0.
    const Case cases[] = {
        {"99999999999999999999999", 1, std::numeric_limits<int64_t>::max()},
        {"9000000000", 4, std::numeric_limits<int64_t>::max()},
        {"-9000000000", 4, std::numeric_limits<int64_t>::min()},
        {" -3 KB", 2, -3072},
        {"abc", 3, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        lube::BytesEditor editor;
        // Starts as a string, so the change of type shows that the commit has arrived, even where
        // the stored number is 0.
        auto value = makeValue ([] (lube::Value& v) { v.setString ("not yet bytes"); });
        ASSERT_TRUE (editor.edit (value));
        // Chosen silently, because a notified choice would commit before the number has been
        // typed.
        editor.getUnitSelector().setSelectedId (c.unit, juce::dontSendNotification);
        editor.getNumberField().setText (c.text, false);
        pressReturn (editor);
        ASSERT_TRUE (waitUntil ([&] { return value->getType() == &lube::BytesType::getInstance(); }));
        EXPECT_EQ (c.stored, value->getInt64());
    }
}

TEST (BytesEditor, LaysOutItsNumberFieldAndUnitSelector)
{
    EditorWindow ui;
    lube::BytesEditor editor;
    ui.add (editor, {10, 10, 200, 24});
    // The width of 200 is split into 135 for the number, a gap of 5 and 60 for the unit.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 135, 24), editor.getNumberField().getBounds());
    EXPECT_EQ (juce::Rectangle<int> (140, 0, 60, 24), editor.getUnitSelector().getBounds());

    auto value = makeValue ([] (lube::Value& v) { v.setBytes (10); });
    ASSERT_TRUE (editor.edit (value));
    ASSERT_TRUE (EditorWindow::focus (editor.getNumberField()));
    editor.getNumberField().setText ("3", false);
    // Moving the focus away commits as Return does. 10 is shown in Bytes, so the typed 3 is stored
    // as 3.
    ASSERT_TRUE (ui.focusElsewhere());
    ASSERT_TRUE (waitUntil ([&] { return value->getInt64() == 3; }));

    component_test_support::keepSnapshot (component_test_support::snapshotOver (editor), "editor_bytes");

    // The caller owns the created editor.
    std::unique_ptr<lube::ValueEditor> made (value->createEditor());
    EXPECT_NE (nullptr, dynamic_cast<lube::BytesEditor*> (made.get()));
    EXPECT_TRUE (value->acceptsEditor (made.get()));
}

} // namespace bytes_editor_test
