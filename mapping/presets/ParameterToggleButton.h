#pragma once

#include "mapping/presets/ParameterEditor.h"

namespace mapping
{

/** An on/off toggle whose text is "on" or "off". A click reaches the listeners at once; setting the state
    from code sends nothing. Message thread only. */
class ParameterToggleButton : public ParameterEditor, private juce::Button::Listener
{
public:
    /** An off toggle with the button text. Message thread only. */
    explicit ParameterToggleButton (const juce::String& buttonText);
    ~ParameterToggleButton() override;

    /** Sets the state without notification. Message thread only. */
    void setToggleState (bool on);

    /** The state. Message thread only. */
    bool getToggleState() const { return button.getToggleState(); }

    /** "on" or "off". Message thread only. */
    juce::String getValueText() const override;

    /** On exactly for "on", silently. Message thread only. */
    void setValueText (const juce::String& text) override;

    /** The button itself. Message thread only. */
    juce::ToggleButton& getButton() noexcept { return button; }

    void resized() override;

private:
    juce::ToggleButton button;

    void buttonClicked (juce::Button*) override;

    JUCE_LEAK_DETECTOR (ParameterToggleButton)
};

} // namespace mapping
