#pragma once

#include "control/ControlAddress.h"
#include "control/ControlValue.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class GuiActionManager;
class LayoutComponentStyle;
class SkinSource;

/** What a skin widget adds to its component: a type name, its text, style application, control values,
    method calls by name and the notices of the tree and the solver. Every operation but the type name does
    nothing by default. Message thread. */
class ComponentAdditionalBehaviour
{
public:
    virtual ~ComponentAdditionalBehaviour() = default;

    /** The widget's type name in skin documents ("button"). */
    virtual juce::String getTypeName() const = 0;

    /** The widget's text, shown in place of the node's own. */
    virtual juce::String getWidgetText() const { return {}; }

    /** Takes the widget's style, text, skin source, action manager and element (null for the body and for
        widgets made without one), once, right after the registry made it; a widget reads its own settings
        from the element. */
    virtual void initialise (const LayoutComponentStyle&, const juce::String&, SkinSource*, GuiActionManager*,
                             const juce::XmlElement*)
    {
    }

    /** Whether the widget and its node take mouse clicks. */
    virtual bool interceptsMouseClicks() const { return false; }

    /** Shows a new text. */
    virtual void setWidgetText (const juce::String&) {}

    /** Applies a described style; update says whether a layout pass should follow. */
    virtual void applyStyle (const LayoutComponentStyle&, SkinSource*, bool) {}

    /** Takes a control value sent to the widget's address. */
    virtual void setControlValue (const control::ControlAddress&, const control::ControlValue&) {}

    /** The widget's value for the address; an empty value by default. */
    virtual control::ControlValue getControlValue (const control::ControlAddress&) const { return {}; }

    /** Fills the placeholders of the widget's own texts; true when a resolved text changed. */
    virtual bool setTemplateArguments (const juce::StringPairArray&) { return false; }

    /** Appends the placeholder names of the widget's own texts. */
    virtual void collectTemplateKeys (juce::StringArray&) {}

    /** Whether the widget is a native view that components cannot paint over, so that its node lays its
        other children in a native proxy window above it. */
    virtual bool wantsNativeProxy() const { return false; }

    /** Called once the widget's node is in the tree. */
    virtual void componentAddedToTree() {}

    /** Calls a widget method by name with an argument text; the answer text. */
    virtual juce::String callWidgetMethod (const juce::String&, const juce::String&) { return {}; }

    /** Called once the solver has handled the widget's node (placed it, or left it where it is). */
    virtual void layoutApplied() {}

    /** The colour setters of scripts, from colour texts: background (normal, active, overlay, active
        overlay) and border (normal, mouse over). */
    virtual void setBackgroundColour (const juce::String&) {}
    virtual void setBackgroundColourActive (const juce::String&) {}
    virtual void setBackgroundOverlayColour (const juce::String&) {}
    virtual void setBackgroundOverlayColourActive (const juce::String&) {}
    virtual void setBorderColour (const juce::String&) {}
    virtual void setBorderColourOver (const juce::String&) {}
};

} // namespace maquillage
