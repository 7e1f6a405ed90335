/*
 * Gives settings rows one common look by fixing font and justification once, in the constructor.
 */
#include "settings/SettingsLabel.h"

namespace settings
{

SettingsLabel::SettingsLabel (const juce::String& labelName, const juce::String& labelText)
    : juce::Label (labelName, labelText)
{
    setFont (juce::Font (14.0f, juce::Font::bold));
    setJustificationType (juce::Justification::centredLeft);
}

} // namespace settings
