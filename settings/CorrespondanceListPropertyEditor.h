#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits the list of associations, in a frame headed "Associations". Message thread only. */
class CorrespondanceListPropertyEditor : public PropertyEditor
{
public:
    /** A prototype without parameters. */
    CorrespondanceListPropertyEditor() = default;

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for every value, an undefined one too. */
    bool canEdit (const PropertyValue& value) const override;

    /** A titled frame holding the association list. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** True: the editor asks for its own row height. */
    bool hasPreferredHeight() const override { return true; }

    /** 380 pixels. */
    int getPreferredHeight() const override { return 380; }

private:
    JUCE_LEAK_DETECTOR (CorrespondanceListPropertyEditor)
};

} // namespace settings
