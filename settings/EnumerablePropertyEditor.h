#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits an int setting (the index of the choice) or a string setting (the choice's label) with a row or
    column of radio buttons, one tooltip per label. Message thread only. */
class EnumerablePropertyEditor : public PropertyEditor
{
public:
    /** A prototype with copies of the labels and tooltips, laid out vertically when asked. */
    EnumerablePropertyEditor (const juce::StringArray& labels, const juce::StringArray& tooltips,
                              bool vertical);

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for ints and strings. */
    bool canEdit (const PropertyValue& value) const override;

    /** The radio buttons on the value. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** The button labels. */
    const juce::StringArray& getLabels() const noexcept { return labels; }
    /** The tooltips, one per label. */
    const juce::StringArray& getTooltips() const noexcept { return tooltips; }
    /** True when the buttons are laid out from top to bottom. */
    bool isVertical() const noexcept { return vertical; }

private:
    juce::StringArray labels;
    juce::StringArray tooltips;
    bool vertical;

    JUCE_LEAK_DETECTOR (EnumerablePropertyEditor)
};

} // namespace settings
