#pragma once

#include "settings/Setting.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsProvider.h"

#include <memory>

namespace skin_testing
{

/** The program's two skin settings, text settings on no page, and one program setting the skin's scripts
    may set by name. */
class SkinSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int kInternalSettingsId = static_cast<int> (0xff020012u);
    static constexpr int kDataSourcesSettingsId = static_cast<int> (0xff020013u);
    static constexpr int kProgramSettingId = static_cast<int> (0xff020014u);

    int getNumSettings() const override { return 3; }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.addArray ({kInternalSettingsId, kDataSourcesSettingsId, kProgramSettingId});
    }

    void declareSetting (int id, settings::Setting& setting) const override
    {
        if (id == kInternalSettingsId)
            setting.declare ("Maquillage Internal Settings", settings::PropertyValue (juce::String()));
        else if (id == kDataSourcesSettingsId)
            setting.declare ("Maquillage DataSources Settings", settings::PropertyValue (juce::String()));
        else
            setting.declare ("skinTestLevel", settings::PropertyValue (0));
    }
};

/** A settings manager over a temporary settings file holding the skin settings; the file goes with it. */
struct TemporarySkinSettings
{
    TemporarySkinSettings()
        : file (juce::File::createTempFile (".settings")),
          manager (std::make_unique<settings::SettingsFile> (juce::PropertySet(), file))
    {
        manager->addProvider (provider);
        manager->load (false, false);
    }

    ~TemporarySkinSettings()
    {
        manager.reset();
        file.deleteFile();
    }

    juce::String storedText() const
    {
        return manager->getValueCopy (SkinSettingsProvider::kInternalSettingsId).getString();
    }

    juce::File file;
    SkinSettingsProvider provider;
    std::unique_ptr<settings::SettingsFile> manager;
};

} // namespace skin_testing
