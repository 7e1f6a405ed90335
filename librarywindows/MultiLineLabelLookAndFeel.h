#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

/** The store rows' look: labels whose text starts at the left edge and wraps onto further lines at the
    label's width instead of being cut, whatever their justification and border. */
class MultiLineLabelLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** Draws the background, the text wrapped from the top left (first baseline at the font's height) and
        the outline. Message thread. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

} // namespace torvane_engine
