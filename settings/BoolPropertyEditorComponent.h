#pragma once

#include "settings/LocalisationListener.h"
#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** A check box or toggling text button bound to a value's bool, possibly shown inverted. Its text is the
    translation of its untranslated label (the button's name) and follows language switches. Message thread
    only. */
class BoolPropertyEditorComponent : public juce::Component,
                                    public PropertyComponent,
                                    private juce::Button::Listener,
                                    public babylon::LocalisationListener,
                                    public juce::SettableTooltipClient
{
public:
    /** Binds to the value and takes the button, whose name is the untranslated label. */
    BoolPropertyEditorComponent (PropertyValue& value, std::unique_ptr<juce::Button> button, bool inverted);

    /** Leaves the button, the language and the value. */
    ~BoolPropertyEditorComponent() override;

    /** The control. */
    juce::Button& getButton() noexcept { return *button; }

    /** Shows the value's state again. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable. */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** Translates the label again. */
    void localisationChanged (const babylon::Localisation* localisation) override;

    /** The button fills the component. */
    void resized() override;

private:
    std::unique_ptr<juce::Button> button;
    bool inverted;

    void buttonClicked (juce::Button*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolPropertyEditorComponent)
};

} // namespace settings
