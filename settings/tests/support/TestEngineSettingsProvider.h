#pragma once

#include "settings/ControllerMappingPropertyValue.h"
#include "settings/IntPropertyEditor.h"
#include "settings/Setting.h"
#include "settings/SettingsProvider.h"
#include "settings/StringPropertyEditor.h"

#include <memory>

namespace settings_test_support
{

/** Stands in for the engine's settings provider: 52 ids from 0xff020000 upward, in ascending order, each
    declared (a few named ones with the kinds the real block uses, the rest plain int settings on the
    "Video" page). */
class TestEngineSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int kFirstId = static_cast<int> (0xff020000u);
    static constexpr int kCount = 52;

    static constexpr int kMasterGainId = kFirstId;           // double 0.75, "Audio"
    static constexpr int kAutopilotId = kFirstId + 1;        // bool false, "Autopilot"
    static constexpr int kSkinNameId = kFirstId + 2;         // string "Default", "General"
    static constexpr int kKeyboardMappingId = kFirstId + 3;  // controller mapping, hidden
    static constexpr int kFirstMidiMappingId = kFirstId + 4; // eight controller mappings, hidden
    static constexpr int kTransientId = kFirstId + 12;       // int 0, not persistent
    static constexpr int kFirstPlainId = kFirstId + 13;      // int settings "engineSetting13" ...

    int getNumSettings() const override { return kCount; }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        for (int i = 0; i < kCount; ++i)
            ids.add (kFirstId + i);
    }

    void declareSetting (int id, settings::Setting& setting) const override
    {
        using settings::PropertyValue;
        const int index = id - kFirstId;

        if (id == kMasterGainId)
            setting.declare ("masterGain", PropertyValue (0.75), "Output level", "Audio",
                             std::make_unique<settings::IntPropertyEditor> (0, 100), 24);
        else if (id == kAutopilotId)
            setting.declare ("autopilotEnabled", PropertyValue (false), "Plays by itself", "Autopilot",
                             nullptr, 24);
        else if (id == kSkinNameId)
            setting.declare ("skinName", PropertyValue ("Default"), "The skin", "General",
                             std::make_unique<settings::StringPropertyEditor>(), 24);
        else if (id == kKeyboardMappingId)
            setting.declare ("keyboardControllerMapping",
                             PropertyValue (settings::ControllerMappingPropertyValue()));
        else if (id >= kFirstMidiMappingId && id < kFirstMidiMappingId + 8)
            setting.declare ("midiControllerMapping" + juce::String (id - kFirstMidiMappingId),
                             PropertyValue (settings::ControllerMappingPropertyValue()));
        else if (id == kTransientId)
        {
            setting.declare ("transientState", PropertyValue (0), "", "General", nullptr, 24);
            setting.setPersistent (false);
        }
        else
            setting.declare ("engineSetting" + juce::String (index), PropertyValue (index), "", "Video",
                             nullptr, 24);
    }
};

} // namespace settings_test_support
