#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A combo box for choice lists whose items can be replaced while keeping the selected position.
    Message thread only. */
class LocalisedComboBox : public juce::ComboBox
{
public:
    /** An empty box with the name. */
    explicit LocalisedComboBox (const juce::String& boxName);

    /** Replaces the items (ids 1, 2, ...; empty texts are skipped) and selects the item at the position
        selected before, or the first when nothing was. */
    void setItems (const juce::StringArray& items);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedComboBox)
};

} // namespace babylon
