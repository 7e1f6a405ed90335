#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

namespace detail
{
    /** Holds a row's value so that it exists before the row's switch is bound to it. */
    struct OwnedSwitchValue
    {
        juce::Value value;
    };
} // namespace detail

/** A property row with a switch on a value of its own; every change of the value is broadcast. Message
    thread. */
class ComponentCheckProperty : private detail::OwnedSwitchValue,
                               public juce::BooleanPropertyComponent,
                               public juce::ChangeBroadcaster,
                               private juce::Value::Listener
{
public:
    /** A row labelled with the name on a value holding the initial state. Message thread. */
    ComponentCheckProperty (const juce::String& label, bool initialState);

    ~ComponentCheckProperty() override;

    /** Sets the value and broadcasts when the state differs. Message thread. */
    void setState (bool newState) override;

    /** The value as a boolean. Message thread. */
    bool getState() const override;

    /** The label. Message thread. */
    juce::String getLabel() const { return getName(); }

private:
    void valueChanged (juce::Value& changed) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentCheckProperty)
};

} // namespace maquillage
