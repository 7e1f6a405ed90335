#pragma once

#include "settings/LocalisedComboBox.h"
#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** A combo box of translated choices bound to an Int value (the chosen index) or a String value (the
    chosen text). Message thread only. */
class ListPropertyEditorComponent : public juce::Component,
                                    public PropertyComponent,
                                    public juce::ComboBox::Listener,
                                    public juce::SettableTooltipClient
{
public:
    /** A box of the choices, item i with id i + 1. */
    ListPropertyEditorComponent (PropertyValue& value, const juce::StringArray& choices);

    /** Leaves the box, then the value. */
    ~ListPropertyEditorComponent() override;

    /** Shows the value again. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable. */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** Gives the tooltip to the box. */
    void setTooltip (const juce::String& newTooltip) override;

    /** The box fills the component. */
    void resized() override;

    /** The box. */
    juce::ComboBox& getComboBox() noexcept { return comboBox; }

    /** Stores the picked item. */
    void comboBoxChanged (juce::ComboBox*) override;

private:
    babylon::LocalisedComboBox comboBox{"ListPropertyEditorComponent:comboBox"};
    bool stringMode;

    void showValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListPropertyEditorComponent)
};

} // namespace settings
