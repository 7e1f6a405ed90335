#include "settings/LocalisedLabel.h"

namespace babylon
{

LocalisedLabel::LocalisedLabel (const juce::String& sourceText)
    : juce::Label (sourceText, juce::translate (sourceText))
{
}

void LocalisedLabel::localisationChanged (const Localisation*)
{
    setText (juce::translate (getName()), juce::dontSendNotification);
}

} // namespace babylon
