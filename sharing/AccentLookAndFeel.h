#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace remote_media
{

/** The sharing dialogs' light scheme tinted with a service's accent colour A and base colour B: white
    editors outlined in A when focused, selections, progress and tooltips in B, rounded dark buttons.
    Message thread. */
class AccentLookAndFeel : public juce::LookAndFeel_V3
{
public:
    AccentLookAndFeel (juce::Colour accent, juce::Colour base);
    /** The scheme on one colour: B = A. */
    explicit AccentLookAndFeel (juce::Colour accent);

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool mouseOver, bool buttonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool mouseOver,
                         bool buttonDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool mouseOver,
                           bool buttonDown) override;
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& text) override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    /** The left and right indents of a text button's text when the context's font is of the height. */
    static std::pair<int, int> getTextIndents (const juce::Button& button, float contextFontHeight);
};

/** The accent scheme with buttons filled in A, their text white, and focused editors outlined in B: the
    look of a form's confirming button. */
class StrongAccentLookAndFeel : public AccentLookAndFeel
{
public:
    StrongAccentLookAndFeel (juce::Colour accent, juce::Colour base);
};

} // namespace remote_media
