#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a colour setting, keeping every colour fully opaque. Message thread only. */
class OpaqueColourPropertyEditor : public PropertyEditor
{
public:
    /** A prototype without parameters. */
    OpaqueColourPropertyEditor() = default;

    /** A copy. */
    PropertyEditor* clone() const override;

    /** True for a colour payload whose colour is fully opaque. */
    bool canEdit (const PropertyValue& value) const override;

    /** A colour swatch with a picker on the value, opaque colours only. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** True when the value holds a colour payload ("Colour") with alpha 255, read from the payload's text
        form (its ARGB number in hexadecimal). Used by both colour editors. */
    static bool holdsOpaqueColour (const PropertyValue& value);

private:
    JUCE_LEAK_DETECTOR (OpaqueColourPropertyEditor)
};

} // namespace settings
