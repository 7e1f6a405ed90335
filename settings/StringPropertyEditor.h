#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a string setting in a text field. Message thread only. */
class StringPropertyEditor : public PropertyEditor
{
public:
    /** A prototype without parameters. */
    StringPropertyEditor() = default;

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for strings. */
    bool canEdit (const PropertyValue& value) const override;

    /** A text field on the string. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

private:
    JUCE_LEAK_DETECTOR (StringPropertyEditor)
};

} // namespace settings
