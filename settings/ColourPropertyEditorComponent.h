#pragma once

#include "settings/PropertyComponent.h"

#include "foundation/vice/PopupColourSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** Edits a colour value with a swatch that opens a colour picker; the opaque variant keeps every colour
    fully opaque. On a value that holds no colour it shows opaque black, disabled, and writes nothing.
    Message thread only. */
class ColourPropertyEditorComponent : public PropertyComponent,
                                      public juce::Component,
                                      private juce::ChangeListener
{
public:
    /** Binds to the value and shows its colour. */
    ColourPropertyEditorComponent (PropertyValue& value, bool opaque);

    /** Stops listening to the selector, then to the value. */
    ~ColourPropertyEditorComponent() override;

    /** Shows the value's colour again. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable (and holds a colour). */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** The selector fills the component minus 4 pixels on each side. */
    void resized() override;

    /** The colour field. */
    vice::PopupColourSelector& getSelector() noexcept { return *selector; }

private:
    std::unique_ptr<vice::PopupColourSelector> selector;

    bool holdsColour() const;
    void showValueColour();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPropertyEditorComponent)
};

} // namespace settings
