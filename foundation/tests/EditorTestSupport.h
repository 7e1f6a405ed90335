#pragma once

#include "foundation/lube/Value.h"
#include "foundation/lube/ValueEditor.h"
#include "foundation/lube/ValueListener.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace editor_test_support
{

/** Records the notifications of a value, in order: 't' for a type change, 'd' for a data change. */
struct ValueLog : lube::ValueListener
{
    explicit ValueLog (lube::Value& valueToWatch) : value (valueToWatch) { value.addValueListener (this); }
    ~ValueLog() override { value.removeValueListener (this); }

    void valueTypeChanged (const lube::Value*) override { events += "t"; }
    void valueDataChanged (const lube::Value*) override { events += "d"; }

    lube::Value& value;
    juce::String events;
};

/** Counts the ended edits of an editor. */
struct DoneCounter : lube::ValueEditorListener
{
    explicit DoneCounter (lube::ValueEditor& editorToWatch) : editor (editorToWatch)
    {
        editor.addEditorListener (this);
    }
    ~DoneCounter() override { editor.removeEditorListener (this); }

    void valueEditingDone (const lube::ValueEditor*) override { ++count; }

    lube::ValueEditor& editor;
    int count = 0;
};

/** A shown window whose content holds the components under test and a field to move the focus to. */
struct EditorWindow
{
    juce::DocumentWindow window{"Editors", juce::Colours::black, 0, true};
    juce::Component content;
    juce::TextEditor elsewhere;

    EditorWindow()
    {
        content.setSize (400, 200);
        content.addAndMakeVisible (elsewhere);
        elsewhere.setBounds (10, 170, 140, 20);
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
        window.toFront (true);
    }

    ~EditorWindow() { window.clearContentComponent(); }

    /** Adds the component at the bounds. */
    void add (juce::Component& component, juce::Rectangle<int> bounds)
    {
        content.addAndMakeVisible (component);
        component.setBounds (bounds);
    }

    /** Gives the component the focus and waits until it has it. */
    static bool focus (juce::Component& component)
    {
        component.grabKeyboardFocus();
        return testing_support::waitUntil ([&] { return component.hasKeyboardFocus (true); });
    }

    /** Moves the focus away to the spare field and waits until it arrived. */
    bool focusElsewhere() { return focus (elsewhere); }
};

/** A value reference made by the setter. */
template <typename SetUp> core::Ref<lube::Value> makeValue (SetUp&& setUp)
{
    core::Ref<lube::Value> value (new lube::Value());
    setUp (*value);
    return value;
}

} // namespace editor_test_support
