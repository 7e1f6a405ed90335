#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a colour setting with its alpha. Message thread only. */
class TransparentColourPropertyEditor : public PropertyEditor
{
public:
    /** A prototype without parameters. */
    TransparentColourPropertyEditor() = default;

    /** A copy. */
    PropertyEditor* clone() const override;

    /** The opaque editor's test: a colour payload whose colour is fully opaque. */
    bool canEdit (const PropertyValue& value) const override;

    /** A colour swatch with a picker, alpha included, on the value. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

private:
    JUCE_LEAK_DETECTOR (TransparentColourPropertyEditor)
};

} // namespace settings
