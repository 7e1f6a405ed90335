#include "sharing/RemoteMediaSettingsProvider.h"

#include "settings/PropertyValue.h"
#include "settings/Setting.h"

namespace remote_media
{

juce::String RemoteMediaSettingsProvider::getKey (int settingId)
{
    static const char* const keys[kNumTokens] = {
        "YoutubeAuthToken",  "DriveAuthToken",       "SoundcloudAuthToken",    "MixcloudAuthToken",
        "DropboxAuthToken",  "DailymotionAuthToken", "DeezerAuthToken",        "BeatsmusicAuthToken",
        "FacebookAuthToken", "SpotifyAuthToken",     "SpotifyLegacyAuthToken", "RdioAuthToken"};
    const auto index = (juce::int64)settingId - (juce::int64)kFirstId;
    return index >= 0 && index < kNumTokens ? juce::String (keys[index]) : juce::String();
}

void RemoteMediaSettingsProvider::getSettingIds (juce::Array<int>& ids) const
{
    for (int i = 0; i < kNumTokens; ++i)
        ids.add (kFirstId + i);
}

void RemoteMediaSettingsProvider::declareSetting (int id, settings::Setting& setting) const
{
    const auto key = getKey (id);
    if (key.isNotEmpty())
    {
        setting.declare (key, settings::PropertyValue (juce::String()));
        setting.setSecret (true);
    }
}

} // namespace remote_media
