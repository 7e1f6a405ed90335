#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a value of any defined kind through its text form; installed by the short declaration of internal
 * settings. Message thread only. */
class DefaultPropertyEditor : public PropertyEditor
{
public:
    /** A prototype without parameters. */
    DefaultPropertyEditor() = default;

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for every kind but Undefined. */
    bool canEdit (const PropertyValue& value) const override;

    /** A text field showing and parsing the value's text form. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

private:
    JUCE_LEAK_DETECTOR (DefaultPropertyEditor)
};

} // namespace settings
