#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The swatch inside a colour row: the owner's colour over a checkerboard with its text on top; a click
    opens a pop-up chooser whose choice goes back to the owner. The owner stores the colour. Message
    thread. */
class ColourEditorComponent : public juce::Component, public juce::ChangeListener
{
public:
    /** An editor whose pop-up offers "Reset to Default" when asked. Message thread. */
    explicit ColourEditorComponent (bool canResetToDefault);

    ~ColourEditorComponent() override;

    /** Opens the chooser's pop-up at the mouse. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Paints the colour over a checkerboard, with its text unless swatches only. Message thread. */
    void paint (juce::Graphics& g) override;

    /** Takes the colour of a chooser that broadcast, when it differs from the owner's. Message thread. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The owner stores and shows the colour. Message thread. */
    virtual void setColour (juce::Colour newColour) = 0;

    /** The owner sets its value back to its default. Message thread. */
    virtual void resetToDefault() = 0;

    /** The owner's current value. Message thread. */
    virtual juce::Colour getColour() const = 0;

    /** The owner's default value. Message thread. */
    virtual juce::Colour getDefaultColour() const = 0;

    /** Repaints when the owner's colour differs from the one shown. Message thread. */
    void updateColour();

    /** The colour last shown. Message thread. */
    juce::Colour getShownColour() const noexcept { return colour; }

    /** Colours offered as swatches in the pop-up. Message thread. */
    juce::Array<juce::Colour> swatches;

    /** Offers only the swatches, and paints no text. Message thread. */
    bool swatchesOnly = false;

    /** The pop-up's item result id. */
    static constexpr int popupItemId = 1234;

private:
    juce::Colour colour;
    const bool canResetToDefault;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourEditorComponent)
};

} // namespace maquillage
