#pragma once

#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** A slider for an integer setting shown through a display scale: it shows the stored number times the
    scale and stores the position divided by it (rounded for an Int value). Changes of the value made on
    another thread are shown through a posted message. Message thread, except
    `propertyValueChangedAsync`. */
class IntPropertyEditorComponent : public PropertyComponent,
                                   public juce::Slider,
                                   private juce::MessageListener
{
public:
    /** A slider over minimum .. maximum (display units) in steps of 1; a double-click restores the
        double-click value when it lies in the range. */
    IntPropertyEditorComponent (int sliderStyle, PropertyValue& value, int minimum, int maximum,
                                int doubleClickValue, double displayScale);

    /** Shows the value again: at once on the message thread, else through a posted message. Any thread. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable. */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** Stores the slider's position. */
    void valueChanged() override;

private:
    double displayScale;

    void showValue();
    void handleMessage (const juce::Message& message) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntPropertyEditorComponent)
};

} // namespace settings
