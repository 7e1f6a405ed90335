#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** The look of a check list's rows: the text from the left edge, the tick box at the right edge, no focus
    outline. The tick boxes are drawn by the base look. Message thread only. */
class CheckListLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** A look whose tick boxes the base draws; the base must outlive it. */
    explicit CheckListLookAndFeel (juce::LookAndFeel_V3& base);

    /** Draws the tick boxes with another base from now on; the base must outlive the look. */
    void setBase (juce::LookAndFeel_V3& newBase) noexcept { base = &newBase; }

    /** Draws one row. */
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool mouseOver,
                           bool buttonDown) override;

    /** Where a row of that size puts its tick box and its text, and the font height. */
    struct RowLayout
    {
        juce::Rectangle<float> tickBox;
        juce::Rectangle<int> text;
        float fontHeight;
    };

    /** The layout of a row of the size. */
    static RowLayout layoutRow (int width, int height);

private:
    juce::LookAndFeel_V3* base;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckListLookAndFeel)
};

} // namespace settings
