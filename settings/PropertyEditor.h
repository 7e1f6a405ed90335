#pragma once

#include "foundation/core/Clonable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

class PropertyValue;

/** An editor prototype: the editing parameters of one kind of setting (range, choices, labels), and the
    factory of the component that edits one live value with them. A prototype is a value: clone copies its
    parameters, and destroying it never affects the components it made. Message thread only. */
class PropertyEditor : public core::Clonable<PropertyEditor>
{
public:
    /** A new prototype of the same class with the same parameters, owned by the caller. */
    PropertyEditor* clone() const override = 0;

    /** True when this prototype can edit a value of that value's kind. */
    virtual bool canEdit (const PropertyValue& value) const = 0;

    /** A new component, owned by the caller, that edits the live value; the value must outlive it. Null
        when this prototype has no component (a page then shows an empty row). */
    virtual std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const = 0;

    /** True when the prototype asks for a row height of its own. */
    virtual bool hasPreferredHeight() const { return false; }

    /** The row height it asks for, in pixels; 0 when it asks for none. */
    virtual int getPreferredHeight() const { return 0; }

private:
    JUCE_LEAK_DETECTOR (PropertyEditor)
};

} // namespace settings
