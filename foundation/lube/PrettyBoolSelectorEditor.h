#pragma once

#include "foundation/lube/CustomValueEditor.h"

namespace lube
{

/** The "No"/"Yes" combo box that edits Boolean selector values: a choice writes the value and ends the
    edit. Message thread only. */
class PrettyBoolSelectorEditor : public CustomValueEditor<juce::ComboBox>, public juce::ComboBox::Listener
{
public:
    /** A read-only combo box with "No" (1) and "Yes" (2), nothing selected. Message thread only. */
    PrettyBoolSelectorEditor();
    /** Stops listening to the combo box and lets go of the value. Message thread only. */
    ~PrettyBoolSelectorEditor() override;

    /** Whether the value's type is exactly the Boolean selector. Message thread only. */
    bool canEdit (const Value* value) const override;
    /** Selects the item of the value's state, without a notification. Message thread only. */
    void showValue() override;
    void valueDataChanged (const Value* value) override;
    /** Leaves no item selected, without a notification. Message thread only. */
    void clearWidget() override;

    /** Writes the choice ("No" false, anything else true) and tells the listeners. Message thread only. */
    void comboBoxChanged (juce::ComboBox* comboBox) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrettyBoolSelectorEditor)
};

} // namespace lube
