#include "settings/SettingButton.h"

#include "settings/SettingsManager.h"

namespace settings
{

SettingButton::SettingButton (SettingsManager& settingsManager, int id, int buttonValue,
                              const juce::String& buttonText)
    : juce::TextButton (buttonText), settingId (id), value (buttonValue), manager (settingsManager)
{
    setButtonText (buttonText);
    setTooltip (buttonText);
    manager.addListener (this);
    showState();
}

SettingButton::~SettingButton()
{
    manager.removeListener (this);
}

void SettingButton::showState()
{
    setToggleState (manager.getValueCopy (settingId).getInt() == value, juce::dontSendNotification);
}

void SettingButton::clicked()
{
    if (shouldApplyValue())
        manager.setValue (settingId, PropertyValue (value));
}

void SettingButton::settingChanged (const SettingsManager*, int id)
{
    if (id == settingId)
        showState();
}

void SettingButton::localisationChanged (const babylon::Localisation*)
{
    setButtonText (juce::translate (getName()));
}

} // namespace settings
