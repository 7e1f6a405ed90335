#pragma once

#include "control/LearnLookAndFeelSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvane_program
{

/** The program's default look-and-feel for the framework widgets it shows (alerts, the preferences, the
    menu bar, tooltips): rounded buttons outlined while hovered or pressed, small white tick boxes, and
    no alert sound. The skin's look-and-feel catalogue gives it its colours. Message thread. */
class TvnLookAndFeel : public juce::LookAndFeel_V3, public control::LearnLookAndFeelSource
{
public:
    TvnLookAndFeel() = default;

    /** Leaves the catalogue's record of look-and-feels (this object's registration, whichever
        look-and-feel is the default at the time). */
    ~TvnLookAndFeel() override;

    /** Nothing: the program never beeps. */
    void playAlertSound() override {}

    /** A caret that blinks only while its editor has the focus, so unfocused editors cost no wakes. */
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    /** A rounded rectangle (corner 5) inset 0.1 on connected edges, else half the outline thickness
        (0.4 disabled, 1.2 hovered or pressed, else 0); darker by 0.4 while pressed; outlined brighter
        by 0.4 while enabled and hovered or pressed. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** A white box with a black edge in an 8 by 8 design space, a faint halo while hovered, and a tick in
        the component's ToggleButton::textColourId (grey when disabled). */
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    /** The alert's background, its icon inside the box (in the band left of the text, never past the
        window's edges, however small the window), the text right of that band and the outline. */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    /** Where an alert of the size draws its icon: a square of at most 48 pixels, 12 pixels in from the
        top-left corner, shrunk to the window; empty when the window has no room. */
    static juce::Rectangle<int> getAlertIconBounds (juce::Rectangle<int> alertBounds);

    /** The box's text left of its arrow. The arrow takes the box's height less 4, as the framework's does,
        except in a box narrower than twice its height (the new-pack dialog's grid size), where that would
        leave its text no room: there the arrow takes a third of the width, at least 12 pixels. */
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** A new plain look-and-feel for a learn window, owned by the caller (the live mapper). */
    std::unique_ptr<juce::LookAndFeel> createLearnWindowLookAndFeel() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TvnLookAndFeel)
};

} // namespace torvane_program
