#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace video_testing
{

/** A shown desktop window of 700 x 300 that hosts a test's output views. Message thread. */
struct TopWindow final : juce::Component
{
    TopWindow()
    {
        setBounds (0, 0, 700, 300);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

} // namespace video_testing
