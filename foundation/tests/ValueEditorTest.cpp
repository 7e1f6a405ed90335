#include "foundation/lube/LogicValueEditor.h"
#include "foundation/lube/PrettyBoolSelectorEditor.h"
#include "foundation/lube/PrettyBoolSelectorType.h"
#include "foundation/lube/PrettyBoolTypeEditor.h"
#include "foundation/lube/StringTypeEditor.h"
#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/EditorTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace value_editor_test
{

using editor_test_support::DoneCounter;
using editor_test_support::EditorWindow;
using editor_test_support::makeValue;
using editor_test_support::ValueLog;
using testing_support::waitUntil;

/** A logic editor that records its hooks. */
struct HookedLogicEditor : lube::LogicValueEditor
{
    void showValue() override
    {
        hooks += "s";
        LogicValueEditor::showValue();
    }
    void clearWidget() override
    {
        hooks += "c";
        LogicValueEditor::clearWidget();
    }
    juce::String hooks;
};

TEST (ValueEditor, LogicEditorRefusesValuesWithoutATrueFalseForm)
{
    HookedLogicEditor editor;
    EXPECT_FALSE (editor.isEnabled());
    EXPECT_FALSE (editor.getToggleState());
    EXPECT_FALSE (editor.hasValue());
    EXPECT_FALSE (editor.getValue().isDefined());

    EXPECT_FALSE (editor.edit (makeValue ([] (lube::Value& v) { v.setString ("x"); })));
    EXPECT_FALSE (editor.edit (core::Ref<lube::Value>()));
    EXPECT_FALSE (editor.isEnabled());
    EXPECT_FALSE (editor.getToggleState());
    EXPECT_EQ ("", editor.hooks);
}

TEST (ValueEditor, LogicEditorWritesAClickThatChangesTheValue)
{
    HookedLogicEditor editor;
    auto value = makeValue ([] (lube::Value& v) { v.setBool (false); });
    ASSERT_TRUE (editor.edit (value));
    EXPECT_TRUE (editor.isEnabled());
    EXPECT_FALSE (editor.getToggleState());
    DoneCounter done (editor);

    {
        ValueLog log (*value);
        editor.triggerClick();
        ASSERT_TRUE (waitUntil ([&] { return value->getBool(); }));
        EXPECT_TRUE (editor.getToggleState());
        EXPECT_EQ ("d", log.events);
    }
    EXPECT_EQ (0, done.count);

    editor.setSize (60, 24);
    component_test_support::keepSnapshot (component_test_support::snapshotOver (editor, juce::Colours::black),
                                          "editor_logic");

    // A click whose state the value already has writes nothing.
    ValueLog log (*value);
    editor.buttonClicked (&editor);
    EXPECT_EQ ("", log.events);

    // The value changed elsewhere: the button follows.
    value->setBool (false);
    EXPECT_FALSE (editor.getToggleState());
}

TEST (ValueEditor, TypeChangeDetachesAnEditorThatNoLongerAcceptsTheValue)
{
    HookedLogicEditor editor;
    auto value = makeValue ([] (lube::Value& v) { v.setBool (true); });
    ASSERT_TRUE (editor.edit (value));
    EXPECT_EQ ("s", editor.hooks);

    // The same value again: let go, then attached again.
    ASSERT_TRUE (editor.edit (value));
    EXPECT_EQ ("scs", editor.hooks);
    EXPECT_TRUE (editor.hasValue());

    // Still a logic value: attached again through the type change.
    value->setPrettyBoolSelector (false);
    EXPECT_EQ ("scscs", editor.hooks);
    EXPECT_FALSE (editor.getToggleState());

    value->setString ("no longer logic");
    EXPECT_EQ ("scscsc", editor.hooks);
    EXPECT_FALSE (editor.hasValue());
    EXPECT_FALSE (editor.isEnabled());

    // No longer listening.
    value->setBool (true);
    EXPECT_FALSE (editor.getToggleState());
}

TEST (ValueEditor, BooleanEditorsTakeOnlyTheirOwnType)
{
    lube::PrettyBoolType::Editor checkBox;
    lube::PrettyBoolSelectorEditor selector;

    const auto plain = makeValue ([] (lube::Value& v) { v.setBool (true); });
    const auto pretty = makeValue ([] (lube::Value& v) { v.setPrettyBool (true); });
    const auto chosen = makeValue ([] (lube::Value& v) { v.setPrettyBoolSelector (true); });

    EXPECT_FALSE (checkBox.edit (plain));
    EXPECT_FALSE (checkBox.edit (chosen));
    EXPECT_TRUE (checkBox.edit (pretty));
    EXPECT_TRUE (checkBox.getToggleState());

    EXPECT_FALSE (selector.edit (pretty));
    EXPECT_FALSE (selector.edit (plain));
    EXPECT_TRUE (selector.edit (chosen));

    // The types make and recognise their editors.
    std::unique_ptr<lube::ValueEditor> made (pretty->createEditor());
    EXPECT_NE (nullptr, dynamic_cast<lube::PrettyBoolType::Editor*> (made.get()));
    EXPECT_TRUE (pretty->acceptsEditor (made.get()));
    EXPECT_FALSE (chosen->acceptsEditor (made.get()));
    made.reset (chosen->createEditor());
    EXPECT_NE (nullptr, dynamic_cast<lube::PrettyBoolSelectorEditor*> (made.get()));
    EXPECT_TRUE (chosen->acceptsEditor (made.get()));
}

TEST (ValueEditor, SelectorChoiceWritesTheValueAndEndsTheEditOnce)
{
    lube::PrettyBoolSelectorEditor selector;
    EXPECT_EQ (0, selector.getSelectedId());
    auto value = makeValue ([] (lube::Value& v) { v.setPrettyBoolSelector (true); });
    DoneCounter done (selector);
    ValueLog log (*value);

    ASSERT_TRUE (selector.edit (value));
    EXPECT_EQ (2, selector.getSelectedId());
    testing_support::drainMessages();
    EXPECT_EQ (0, done.count);

    selector.setSelectedId (1, juce::sendNotificationAsync);
    ASSERT_TRUE (waitUntil ([&] { return done.count == 1; }));
    EXPECT_FALSE (value->getBool());
    EXPECT_EQ ("d", log.events);

    selector.setSelectedId (2, juce::sendNotificationAsync);
    ASSERT_TRUE (waitUntil ([&] { return done.count == 2; }));
    EXPECT_TRUE (value->getBool());
    selector.setSize (90, 24);
    component_test_support::keepSnapshot (component_test_support::snapshotOver (selector), "editor_selector");

    // Setting a selector on a value of another type converts it.
    auto other = makeValue ([] (lube::Value& v) { v.setInt32 (4); });
    ValueLog otherLog (*other);
    other->setPrettyBoolSelector (true);
    EXPECT_EQ ("td", otherLog.events);

    selector.stopEditing();
    EXPECT_EQ (0, selector.getSelectedId());
    selector.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (2, done.count);
}

/** A String editor that refuses every commit. */
struct RefusingEditor : lube::StringType::Editor
{
    bool commitText (const juce::String&, lube::Value*) override { return false; }
};

TEST (ValueEditor, TypingWritesNothingAndARefusedCommitRestoresTheText)
{
    EditorWindow ui;
    RefusingEditor editor;
    ui.add (editor, {10, 10, 150, 24});
    auto value = makeValue ([] (lube::Value& v) { v.setString ("kept"); });
    ASSERT_TRUE (editor.edit (value));
    EXPECT_EQ ("kept", editor.getText());
    DoneCounter done (editor);
    ValueLog log (*value);

    ASSERT_TRUE (EditorWindow::focus (editor));
    editor.selectAll();
    editor.insertTextAtCaret ("typed");
    testing_support::drainMessages();
    EXPECT_EQ ("", log.events);
    EXPECT_EQ ("kept", value->getString());

    ASSERT_TRUE (ui.focusElsewhere());
    ASSERT_TRUE (waitUntil ([&] { return done.count == 1; }));
    EXPECT_EQ ("kept", editor.getText());
    EXPECT_EQ ("", log.events);
}

TEST (ValueEditor, EscapeInAFocusableContainerEndsTheEditTwice)
{
    EditorWindow ui;
    ui.content.setWantsKeyboardFocus (true);
    lube::StringType::Editor editor;
    ui.add (editor, {10, 10, 150, 24});
    auto value = makeValue ([] (lube::Value& v) { v.setString ("before"); });
    ASSERT_TRUE (editor.edit (value));
    DoneCounter done (editor);

    ASSERT_TRUE (EditorWindow::focus (editor));
    editor.selectAll();
    editor.insertTextAtCaret ("discarded");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    ASSERT_TRUE (waitUntil ([&] { return done.count == 2; }));
    EXPECT_TRUE (ui.content.hasKeyboardFocus (false));
    EXPECT_EQ ("before", editor.getText());
    EXPECT_EQ ("before", value->getString());
    testing_support::drainMessages();
    EXPECT_EQ (2, done.count);
}

TEST (ValueEditor, ReturnCommitsAndMovesTheFocusOn)
{
    EditorWindow ui;
    lube::StringType::Editor editor;
    lube::StringType::Editor next;
    ui.add (editor, {10, 10, 150, 24});
    ui.add (next, {10, 40, 150, 24});
    auto value = makeValue ([] (lube::Value& v) { v.setString ("old"); });
    ASSERT_TRUE (editor.edit (value));
    DoneCounter done (editor);

    ASSERT_TRUE (EditorWindow::focus (editor));
    editor.selectAll();
    editor.insertTextAtCaret ("new");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (waitUntil ([&] { return done.count == 1; }));
    EXPECT_EQ ("new", value->getString());
    EXPECT_FALSE (editor.hasKeyboardFocus (false));
}

/** A table whose two cells are text value editors placed inside it. */
struct EmptyTableModel : juce::TableListBoxModel
{
    int getNumRows() override { return 0; }
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
};

TEST (ValueEditor, ReturnInATableCellFocusesTheTableNeverASiblingCell)
{
    EditorWindow ui;
    EmptyTableModel model;
    juce::TableListBox table ("table", &model);
    ui.add (table, {0, 0, 300, 150});
    juce::Component row;
    lube::StringType::Editor cell;
    lube::StringType::Editor sibling;
    table.addAndMakeVisible (row);
    row.setBounds (0, 20, 300, 30);
    row.addAndMakeVisible (cell);
    row.addAndMakeVisible (sibling);
    cell.setBounds (0, 0, 140, 24);
    sibling.setBounds (150, 0, 140, 24);
    ASSERT_TRUE (table.getWantsKeyboardFocus());

    auto value = makeValue ([] (lube::Value& v) { v.setString ("a"); });
    ASSERT_TRUE (cell.edit (value));
    DoneCounter done (cell);
    ASSERT_TRUE (EditorWindow::focus (cell));
    cell.selectAll();
    cell.insertTextAtCaret ("b");
    cell.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (waitUntil ([&] { return done.count == 1; }));
    EXPECT_TRUE (table.hasKeyboardFocus (false));
    EXPECT_FALSE (sibling.hasKeyboardFocus (false));
    EXPECT_EQ ("b", value->getString());
}

} // namespace value_editor_test
