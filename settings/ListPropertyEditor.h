#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits an int setting (the index of the choice) or a string setting (the choice's text) with a
    drop-down list of choices. Message thread only. */
class ListPropertyEditor : public PropertyEditor
{
public:
    /** A prototype offering a copy of the choices. */
    explicit ListPropertyEditor (const juce::StringArray& choices);

    /** A copy with the same choices. */
    PropertyEditor* clone() const override;

    /** True for ints and strings. */
    bool canEdit (const PropertyValue& value) const override;

    /** A drop-down list of the choices on the value. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** The choice texts. */
    const juce::StringArray& getChoices() const noexcept { return choices; }

private:
    juce::StringArray choices;

    JUCE_LEAK_DETECTOR (ListPropertyEditor)
};

} // namespace settings
