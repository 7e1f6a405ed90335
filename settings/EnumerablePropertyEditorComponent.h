#pragma once

#include "settings/LocalisedToggleButton.h"
#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace settings
{

/** A row or column of radio buttons with translated labels bound to an Int value (the index of the button
    on) or a String value (its text). Message thread only. */
class EnumerablePropertyEditorComponent : public juce::Component,
                                          public PropertyComponent,
                                          private juce::Button::Listener
{
public:
    /** One button per label; the tooltips are used only when there is one per label. */
    EnumerablePropertyEditorComponent (PropertyValue& value, const juce::StringArray& labels,
                                       const juce::StringArray& tooltips, bool vertical);

    /** Leaves the buttons, then the value. */
    ~EnumerablePropertyEditorComponent() override;

    /** Shows the value again. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable. */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** The buttons share the width (or the height) equally. */
    void resized() override;

    /** The button at a position. */
    juce::ToggleButton& getButton (int index) noexcept { return *buttons[static_cast<size_t> (index)]; }

    /** The number of buttons. */
    int getNumButtons() const noexcept { return static_cast<int> (buttons.size()); }

private:
    std::vector<std::unique_ptr<babylon::LocalisedToggleButton>> buttons;
    bool stringMode;
    bool vertical;

    void showValue();
    void buttonClicked (juce::Button* button) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnumerablePropertyEditorComponent)
};

} // namespace settings
