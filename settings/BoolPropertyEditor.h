#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a setting with a check box, or with a text button when asked; the label text is also the
    button's component name, and the inverted flag shows the opposite of the value. One prototype with an
    empty label serves every check box of a hand-built page. Message thread only. */
class BoolPropertyEditor : public PropertyEditor
{
public:
    /** A prototype with the label text, the text-button flag and the inverted flag. */
    BoolPropertyEditor (const juce::String& labelText, bool textButton, bool inverted);

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for every kind but Undefined. */
    bool canEdit (const PropertyValue& value) const override;

    /** A toggle button, or a text button, on the value. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** The button's label and component name. */
    const juce::String& getLabelText() const noexcept { return labelText; }
    /** True when the editor is a text button rather than a toggle button. */
    bool isTextButton() const noexcept { return textButton; }
    /** True when the button shows the opposite of the value. */
    bool isInverted() const noexcept { return inverted; }

private:
    juce::String labelText;
    bool textButton;
    bool inverted;

    JUCE_LEAK_DETECTOR (BoolPropertyEditor)
};

} // namespace settings
