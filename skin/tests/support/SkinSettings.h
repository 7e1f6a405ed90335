#pragma once

#include "settings/Setting.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsProvider.h"

#include <memory>

namespace skin_testing
{

/** The program's two skin settings, text settings on no page that scripts may not write, one program
    setting the skin's scripts may set by name, a secret and a store of names that only their flags keep
    from scripts. */
class SkinSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int kInternalSettingsId = static_cast<int> (0xff020012u);
    static constexpr int kDataSourcesSettingsId = static_cast<int> (0xff020013u);
    static constexpr int kProgramSettingId = static_cast<int> (0xff020014u);
    static constexpr int kSecretSettingId = static_cast<int> (0xff020015u);
    static constexpr int kStoreSettingId = static_cast<int> (0xff020016u);

    int getNumSettings() const override { return 5; }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.addArray ({kInternalSettingsId, kDataSourcesSettingsId, kProgramSettingId, kSecretSettingId,
                       kStoreSettingId});
    }

    void declareSetting (int id, settings::Setting& setting) const override
    {
        if (id == kInternalSettingsId)
            setting.declare ("Maquillage Internal Settings", settings::PropertyValue (juce::String()));
        else if (id == kDataSourcesSettingsId)
            setting.declare ("Maquillage DataSources Settings", settings::PropertyValue (juce::String()));
        else if (id == kSecretSettingId)
            setting.declare ("skinTestCode", settings::PropertyValue (juce::String ("s3cret")));
        else if (id == kStoreSettingId)
            setting.declare ("skinTestStore", settings::PropertyValue (juce::String ("<kept/>")));
        else
            setting.declare ("skinTestLevel", settings::PropertyValue (0));

        setting.setSecret (id == kSecretSettingId);
        setting.setScriptReadOnly (id == kInternalSettingsId || id == kDataSourcesSettingsId ||
                                   id == kStoreSettingId);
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
