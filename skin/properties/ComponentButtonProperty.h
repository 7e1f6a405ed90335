#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A property row with one button, labelled like the row, that broadcasts when pressed (on mouse down).
    Message thread. */
class ComponentButtonProperty : public juce::ButtonPropertyComponent, public juce::ChangeBroadcaster
{
public:
    /** A row and button with the label. Message thread. */
    explicit ComponentButtonProperty (const juce::String& label);

    ~ComponentButtonProperty() override;

    /** Broadcasts a change. Message thread. */
    void buttonClicked() override;

    /** The label. Message thread. */
    juce::String getButtonText() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentButtonProperty)
};

} // namespace maquillage
