#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits the transform of the video output plane. Message thread only. */
class PlaneTransformPropertyEditor : public PropertyEditor
{
public:
    /** A prototype without parameters. */
    PlaneTransformPropertyEditor() = default;

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for every value, an undefined one too. */
    bool canEdit (const PropertyValue& value) const override;

    /** The plane-transform editor. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** True: the editor asks for its own row height. */
    bool hasPreferredHeight() const override { return true; }

    /** 300 pixels. */
    int getPreferredHeight() const override { return 300; }

private:
    JUCE_LEAK_DETECTOR (PlaneTransformPropertyEditor)
};

} // namespace settings
