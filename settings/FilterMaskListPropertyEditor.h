#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits the list of active transitions, in a frame headed "Active Transitions". Message thread only. */
class FilterMaskListPropertyEditor : public PropertyEditor
{
public:
    /** A prototype without parameters. */
    FilterMaskListPropertyEditor() = default;

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for every value, an undefined one too. */
    bool canEdit (const PropertyValue& value) const override;

    /** A titled frame holding the transition list. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** True: the editor asks for its own row height. */
    bool hasPreferredHeight() const override { return true; }

    /** 380 pixels. */
    int getPreferredHeight() const override { return 380; }

private:
    JUCE_LEAK_DETECTOR (FilterMaskListPropertyEditor)
};

} // namespace settings
