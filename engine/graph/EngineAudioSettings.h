#pragma once

#include "settings/PropertyValue.h"
#include "settings/Setting.h"
#include "settings/SettingsProvider.h"

namespace torvane_engine
{

/** The engine settings that the device side and the session's block read, declared here until the
    engine's full settings provider takes them over (it keeps the same ids, names and defaults). */
class EngineAudioSettings : public settings::SettingsProvider
{
public:
    /** "soundcardConfiguration": the XML text of the device manager's state; empty for the defaults. */
    static constexpr int kSoundcardConfigurationId = static_cast<int> (0xff020005u);
    /** "Sync with Host": the plug-in follows its host's tempo and position. */
    static constexpr int kSyncWithHostId = static_cast<int> (0xff020029u);
    /** "Generators React to Audio Input Features": the master spectrum and meter follow the input. */
    static constexpr int kReactToAudioInputId = static_cast<int> (0xff02002eu);

    int getNumSettings() const override { return 3; }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.addArray ({kSoundcardConfigurationId, kSyncWithHostId, kReactToAudioInputId});
    }

    void declareSetting (int id, settings::Setting& setting) const override
    {
        if (id == kSoundcardConfigurationId)
            setting.declare ("soundcardConfiguration", settings::PropertyValue (juce::String()));
        else if (id == kSyncWithHostId)
            setting.declare ("Sync with Host", settings::PropertyValue (true));
        else if (id == kReactToAudioInputId)
            setting.declare ("Generators React to Audio Input Features", settings::PropertyValue (false));
    }
};

} // namespace torvane_engine
