#pragma once

#include "settings/Setting.h"
#include "settings/SettingsProvider.h"

namespace settings_test_support
{

/** Stands in for the program shell's provider: ids 0 to 7, id 6 the int "launchCount". */
class TestProgramSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int kWindowStateId = 0; // string, hidden
    static constexpr int kLaunchCountId = 6; // int 0, hidden

    int getNumSettings() const override { return 8; }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        for (int id = 0; id < 8; ++id)
            ids.add (id);
    }

    void declareSetting (int id, settings::Setting& setting) const override
    {
        using settings::PropertyValue;

        if (id == kWindowStateId)
            setting.declare ("mainWindowState", PropertyValue (juce::String()));
        else if (id == kLaunchCountId)
            setting.declare ("launchCount", PropertyValue (0));
        else
            setting.declare ("programSetting" + juce::String (id), PropertyValue (id), "", "General", nullptr,
                             24);
    }
};

} // namespace settings_test_support
