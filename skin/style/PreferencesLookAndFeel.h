#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_program
{

/** The preferences window's look-and-feel: the framework's drawing in the window's pale greys, set by
    setPreferencesColours. Message thread. */
class PreferencesLookAndFeel : public juce::LookAndFeel_V3
{
public:
    PreferencesLookAndFeel() = default;

    /** Gives the popup menus, lists, sliders, buttons, alerts, text editors, labels and toolbars their
        colours; the window calls it once, right after construction. */
    void setPreferencesColours();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesLookAndFeel)
};

} // namespace torvane_program
