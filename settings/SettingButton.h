#pragma once

#include "settings/LocalisationListener.h"
#include "settings/SettingsListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

class SettingsManager;

/** A text button bound to one value of an int setting: on while the setting holds that value, and a
    click sets it. Several of them on one setting act as a radio group. Destroyed before the manager.
    Message thread only. */
class SettingButton : public juce::TextButton, public SettingsListener, public babylon::LocalisationListener
{
public:
    /** A button named, labelled and tooltipped with the text. */
    SettingButton (SettingsManager& manager, int settingId, int value, const juce::String& buttonText);

    /** Leaves the manager. */
    ~SettingButton() override;

    /** Whether a click may set the value: always here. */
    virtual bool shouldApplyValue() { return true; }

    /** Follows the setting. */
    void settingChanged (const SettingsManager* manager, int id) override;

    /** Translates the name again. */
    void localisationChanged (const babylon::Localisation* localisation) override;

protected:
    /** Sets the setting to the button's value. */
    void clicked() override;

private:
    int settingId;
    int value;
    SettingsManager& manager;

    void showState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingButton)
};

} // namespace settings
