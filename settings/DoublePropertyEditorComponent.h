#pragma once

#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** A slider for a real-valued setting; a double-click restores the middle of the range. Message thread
    only. */
class DoublePropertyEditorComponent : public PropertyComponent, public juce::Slider
{
public:
    /** A 100 × 20 slider of the style and text-box position over minimum .. maximum in steps of the
        interval. */
    DoublePropertyEditorComponent (PropertyValue& value, int sliderStyle, int textBoxPosition, double minimum,
                                   double maximum, double interval);

    /** Shows the value again. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable. */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** Stores the slider's position (rounded for an Int value). */
    void valueChanged() override;

private:
    void showValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoublePropertyEditorComponent)
};

} // namespace settings
