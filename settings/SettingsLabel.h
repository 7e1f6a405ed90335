#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** The label of a settings row: bold, 14 pixels high, centred left. Message thread only. */
class SettingsLabel : public juce::Label
{
public:
    /** A label with the component name and the text. */
    SettingsLabel (const juce::String& labelName, const juce::String& labelText);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsLabel)
};

} // namespace settings
