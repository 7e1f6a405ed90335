/*
 * Drives the three-field duration editor from both sides: values are put in and the field texts
 * read, then texts are put in and the stored seconds read. A commit comes from the Return key or
 * from losing the focus, and it turns the fields into one sum of seconds. The tests that expect a
 * write wait for it, as JUCE text editors report both events through the message queue.
 */
#include "foundation/lube/RelativeTimeEditor.h"
#include "foundation/lube/RelativeTimeType.h"
#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace relative_time_editor_test
{

using editor_test_support::EditorWindow;
using editor_test_support::makeValue;
using editor_test_support::ValueLog;
using testing_support::waitUntil;

juce::StringArray fieldsOf (lube::RelativeTimeEditor& editor)
{
    return {editor.getField (0).getText(), editor.getField (1).getText(), editor.getField (2).getText()};
}

/** Puts the texts into the three fields and presses Return in the last one. */
void typeAndReturn (lube::RelativeTimeEditor& editor, const juce::StringArray& texts)
{
    // Passing false sends no text-change message, so the commit has to come from the key press
    // below.
    for (int i = 0; i < 3; ++i)
        editor.getField (i).setText (texts[i], false);
    editor.getField (2).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}

TEST (RelativeTimeEditor, ShowsHoursMinutesAndSecondsOfADuration)
{
    struct Case
    {
        const char* name;
        double seconds;
        juce::StringArray shown;
    };
    // 3725 is 1 x 3600 + 2 x 60 + 5. Fractions are cut, not rounded, and a negative duration puts
    // the sign on each part. For the huge value the hours stop at the largest 32-bit integer, and
    // 7 is the remainder of that same limit divided by 60.
    const Case cases[] = {
        {"an hour and a bit", 3725.0, {"1", "2", "5"}},
        {"under a minute", 59.9, {"0", "0", "59"}},
        {"negative", -3725.0, {"-1", "-2", "-5"}},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), {"0", "0", "0"}},
        {"huge", 1.0e300, {"2147483647", "7", "7"}},
    };

    // One editor serves all cases, so each edit must also replace what the previous case left in
    // the fields.
    lube::RelativeTimeEditor editor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (editor.edit (makeValue ([&] (lube::Value& v) { v.setRelativeTime (c.seconds); })));
        EXPECT_EQ (c.shown, fieldsOf (editor));
    }

    // Another type shows zeros.
    ASSERT_TRUE (editor.edit (makeValue ([] (lube::Value& v) { v.setString ("x"); })));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ ((juce::StringArray{"0", "0", "0"}), fieldsOf (editor));
}

TEST (RelativeTimeEditor, LeavingAnEditedFieldStoresTheSumAndRedisplaysIt)
{
    EditorWindow ui;
    lube::RelativeTimeEditor editor;
    ui.add (editor, {10, 10, 300, 24});
    auto value = makeValue ([] (lube::Value& v) { v.setRelativeTime (3725.0); });
    ASSERT_TRUE (editor.edit (value));

    // A field needs the focus before the texts change, since the commit under test is triggered by
    // losing it.
    ASSERT_TRUE (EditorWindow::focus (editor.getField (1)));
    editor.getField (0).setText ("0", false);
    editor.getField (1).setText ("90", false);
    editor.getField (2).setText ("0", false);
    ASSERT_TRUE (ui.focusElsewhere());
    // 90 minutes are accepted although a full hour fits in them: 90 x 60 = 5400, which is then
    // shown as 1, 30, 0.
    ASSERT_TRUE (waitUntil ([&] { return value->getDouble() == 5400.0; }));
    EXPECT_EQ ((juce::StringArray{"1", "30", "0"}), fieldsOf (editor));
    component_test_support::keepSnapshot (component_test_support::snapshotOver (editor),
                                          "editor_relative_time");
}

TEST (RelativeTimeEditor, ACommitWithNothingEditedWritesNothing)
{
    lube::RelativeTimeEditor editor;
    // The half second makes an unwanted write visible: the fields can only show 0, 1, 5, so
    // storing their sum would turn 65.5 into 65.
    auto value = makeValue ([] (lube::Value& v) { v.setRelativeTime (65.5); });
    ASSERT_TRUE (editor.edit (value));
    ValueLog log (*value);

    editor.getField (2).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    editor.textEditorFocusLost (editor.getField (0));
    // Queued messages must run before the checks, or a late write would go unnoticed.
    testing_support::drainMessages();
    EXPECT_EQ ("", log.events);
    EXPECT_EQ (65.5, value->getDouble());
}

TEST (RelativeTimeEditor, FirstEditTurnsAnotherTypeIntoADuration)
{
    lube::RelativeTimeEditor editor;
    auto value = makeValue ([] (lube::Value& v) { v.setString ("text"); });
    ASSERT_TRUE (editor.edit (value));
    // The log is attached after edit, so it records the commit and not the setup.
    ValueLog log (*value);

    typeAndReturn (editor, {"0", "0", "12abc"});
    ASSERT_TRUE (waitUntil ([&] { return log.events.isNotEmpty(); }));
    EXPECT_EQ ("td", log.events);
    EXPECT_TRUE (value->getType() == &lube::RelativeTimeType::getInstance());
    // Reading stops at the first letter, so 12abc counts as 12.
    EXPECT_EQ (12.0, value->getDouble());
    EXPECT_TRUE (editor.hasValue());

    // Letters count as 0; digits beyond 32 bits saturate; the parts add up in double.
    typeAndReturn (editor, {"  +2", "x", "99999999999"});
    ASSERT_TRUE (waitUntil ([&] { return value->getDouble() != 12.0; }));
    // The leading blanks and the plus sign are accepted, giving 2 x 3600 = 7200. Added to the
    // saturated seconds this passes the 32-bit range, so an integer sum would overflow.
    EXPECT_EQ (7200.0 + 2147483647.0, value->getDouble());
}

TEST (RelativeTimeEditor, LabelsAreSixteenWideAndFieldsShareAtMost248)
{
    lube::RelativeTimeEditor editor;
    editor.setSize (400, 24);

    int labels = 0;
    int right = 0;
    for (auto* child : editor.getChildren())
    {
        if (dynamic_cast<juce::Label*> (child) != nullptr)
        {
            EXPECT_EQ (16, child->getWidth());
            ++labels;
        }
        right = juce::jmax (right, child->getRight());
        EXPECT_EQ (24, child->getHeight());
    }
    EXPECT_EQ (3, labels);
    // Three labels take 48 of the 248, which leaves 200 for the fields. The rest of the 400 stays
    // unused.
    EXPECT_EQ (248, right);
    EXPECT_EQ (16, editor.getField (0).getX());

    // Below the 248 limit the row fills the width it has, so the last field ends exactly at 100.
    editor.setSize (100, 24);
    EXPECT_EQ (100, editor.getField (2).getRight());

    const auto value = makeValue ([] (lube::Value& v) { v.setRelativeTime (1.0); });
    // The caller owns the editor that createEditor returns.
    std::unique_ptr<lube::ValueEditor> made (value->createEditor());
    EXPECT_NE (nullptr, dynamic_cast<lube::RelativeTimeEditor*> (made.get()));
    EXPECT_TRUE (value->acceptsEditor (made.get()));
}

} // namespace relative_time_editor_test
