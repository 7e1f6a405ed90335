#pragma once

#include "datasources/DataSourceListener.h"
#include "skin/widgets/HandleChangeListener.h"

#include "control/ControlAddress.h"
#include "control/ControlValue.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class GuiActionManager;
class LayoutComponentStyle;
class SkinSource;

/** What a skin widget adds to its component: a type name, initialisation and click handling for the
    registry, its text, style application, native views, colours, template arguments, the notices of the
    tree and the solver, control values and method calls by name; it hears the data source it is bound to.
    Every operation but the type name does nothing (or answers nothing) by default. Message thread. */
class ComponentAdditionalBehaviour : public DataSourceListener
{
public:
    /** Leaves the timed repainter's waiting requests. */
    ~ComponentAdditionalBehaviour() override;

    /** The widget's type name in skin documents ("button"). */
    virtual juce::String getTypeName() const = 0;

    /** Applies a described style; repaintNow says whether the widget repaints at once. */
    virtual void applyStyle (const LayoutComponentStyle&, SkinSource*, bool) {}

    /** Takes the widget's style, text, skin source, action manager and element (null for the body and for
        widgets made without one), once, right after the registry made it; a widget reads its own settings
        from the element. */
    virtual void initialise (const LayoutComponentStyle&, const juce::String&, SkinSource*, GuiActionManager*,
                             const juce::XmlElement*)
    {
    }

    /** Whether the widget and its node take mouse clicks; read once, after initialise. */
    virtual bool interceptsMouseClicks() const { return false; }

    /** Whether the widget is a native view that components cannot paint over, so that its node lays its
        other children in a native proxy window above it. */
    virtual bool needsNativeProxy() const { return false; }

    /** The native view the node's proxy sits above; null when none. */
    virtual void* getNativeView() const { return nullptr; }

    /** Adds and removes a listener told when the native view is made again (not owned); widgets without a
        native view keep none. */
    virtual void addNativeViewListener (HandleChangeListener*) {}
    virtual void removeNativeViewListener (HandleChangeListener*) {}

    /** The widget's text, shown in place of the node's own. */
    virtual juce::String getText() const { return {}; }

    /** Shows a new text. */
    virtual void setText (const juce::String&) {}

    /** The colour setters of scripts, from colour texts: background (normal, active, overlay, active
        overlay) and border (normal, mouse over). */
    virtual void setBackgroundColour (const juce::String&) {}
    virtual void setBackgroundColourActive (const juce::String&) {}
    virtual void setBackgroundOverlayColour (const juce::String&) {}
    virtual void setBackgroundOverlayColourActive (const juce::String&) {}
    virtual void setBorderColour (const juce::String&) {}
    virtual void setBorderColourOver (const juce::String&) {}

    /** Fills the placeholders of the widget's own texts, the arguments replacing the previous ones as a
        whole; true when a resolved text changed. */
    virtual bool setTemplateArguments (const juce::StringPairArray&) { return false; }

    /** Whether the widget's own texts hold placeholders. */
    virtual bool hasTemplateKeys() const { return false; }

    /** Appends the placeholder names of the widget's own texts. */
    virtual void getTemplateKeys (juce::StringArray&) {}

    /** setTemplateArguments with the one key (keys compare ignoring case): the other keys' values go. */
    virtual bool setTemplateArgument (const juce::String& key, const juce::String& value)
    {
        juce::StringPairArray arguments (true);
        arguments.set (key, value);
        return setTemplateArguments (arguments);
    }

    /** Called once the widget's node was added to its parent while the tree is built. */
    virtual void addedToLayout() {}

    /** Called after a layout pass has placed the widget's node. */
    virtual void layoutUpdated() {}

    /** Takes a control value sent to the widget's address (empty for the "active" and "value" script
        properties). */
    virtual void setControlValue (const control::ControlAddress&, const control::ControlValue&) {}

    /** The widget's value for the address; the default control value (kind -1) by default. */
    virtual control::ControlValue getControlValue (const control::ControlAddress&) const { return {}; }

    /** Calls a widget method by name with an argument text; the answer text. */
    virtual juce::String invokeMethod (const juce::String&, const juce::String&) { return {}; }
};

} // namespace maquillage
