#pragma once

#include "foundation/lube/CustomValueEditor.h"

namespace lube
{

/** A toggle button that edits any value with a true/false form: a click writes the new state at once
    (and sends no valueEditingDone). It is disabled exactly while it edits nothing. Message thread only. */
class LogicValueEditor : public CustomValueEditor<juce::ToggleButton>, public juce::Button::Listener
{
public:
    /** An empty-text toggle button, off and disabled. Message thread only. */
    LogicValueEditor();
    ~LogicValueEditor() override;

    /** Whether the value's type has a true/false form. Message thread only. */
    bool canEdit (const Value* value) const override;
    /** Shows the value's state, enables the button and listens to its clicks. Message thread only. */
    void showValue() override;
    /** Stops listening to clicks, turns the button off and disables it. Message thread only. */
    void clearWidget() override;
    /** Shows the value's new state without a notification. Message thread only. */
    void valueDataChanged (const Value* value) override;

    /** Writes a state that differs from the value's. Message thread only. */
    void buttonClicked (juce::Button* button) override;
    /** Nothing. Message thread only. */
    void buttonStateChanged (juce::Button* button) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogicValueEditor)
};

} // namespace lube
