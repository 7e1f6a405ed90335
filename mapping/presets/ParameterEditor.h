#pragma once

#include "foundation/core/Notifier.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapping
{

class ParameterEditor;

/** Hears a parameter widget's value changes. Message thread only. */
class ParameterEditorListener
{
public:
    virtual ~ParameterEditorListener() = default;

    /** The widget's value changed. Message thread only. */
    virtual void parameterChanged (const ParameterEditor* editor) = 0;
};

/** A small widget that edits one option value as text, and tells its listeners when the value changes.
    Message thread only. */
class ParameterEditor : public juce::Component
{
public:
    ParameterEditor() = default;
    ~ParameterEditor() override = default;

    /** Appends a listener; one already listed is not added twice. Message thread only. */
    void addListener (ParameterEditorListener* listener) { listeners.addListener (listener); }

    /** Removes a listener. Message thread only. */
    void removeListener (ParameterEditorListener* listener) { listeners.removeListener (listener); }

    /** Calls `parameterChanged` with this widget on every listener, synchronously. Message thread only. */
    void notifyParameterChanged();

    /** The value as text. Message thread only. */
    virtual juce::String getValueText() const = 0;

    /** Sets the value from text. Message thread only. */
    virtual void setValueText (const juce::String& text) = 0;

private:
    core::Notifier<ParameterEditor, ParameterEditorListener> listeners;

    JUCE_LEAK_DETECTOR (ParameterEditor)
};

} // namespace mapping
