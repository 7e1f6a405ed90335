#include "video/engine/VideoSettings.h"

#include "settings/PropertyValue.h"
#include "settings/Setting.h"
#include "settings/SettingsManager.h"

namespace torvane_engine_video
{

juce::StringArray VideoSettings::getGeneratorResolutionNames()
{
    return {"Very Low-quality (240p)",   "Low quality (360p)",   "Medium quality (480p)",
            "Good quality (720p)",       "High quality (1080p)", "Very High quality (1440p)",
            "Ultra High quality (2160p)"};
}

juce::StringArray VideoSettings::getRatioModeNames()
{
    return {"Preserve", "Crop", "Stretch"};
}

void VideoSettings::declare (settings::SettingsManager& manager, const juce::File& dataFolder)
{
    using settings::PropertyValue;
    const auto add = [&manager] (int id, const juce::String& key, const PropertyValue& value)
    {
        if (manager.hasSetting (id))
            return;
        settings::Setting setting (id);
        setting.declare (key, value);
        manager.addSetting (setting);
    };

    add (kRecBasePath, "recBasePath",
         PropertyValue (dataFolder.getChildFile ("Recordings").getFullPathName()));
    add (kRecAudioFormatIsEnabledToUser, "recAudioFormatIsEnabledToUser", PropertyValue (true));
    add (kRecAudioFormatIsForcedTo, "recAudioFormatIsForcedTo", PropertyValue (-1));
    add (kRecAudioFormat, "recAudioFormat", PropertyValue (1));
    add (kRecQuality, "recQuality", PropertyValue (3));
    add (kRecAutoStart, "recAutoStart", PropertyValue (false));
    add (kVideoOutputRatioMode, "Video output ratio mode", PropertyValue (1));
    add (kRecordVideoOutput, "Record video output", PropertyValue (4));
    add (kGeneratorResolution, "Generator resolution", PropertyValue (3));
    add (kVideoOutputIsFullscreen, "videoOutputIsFullscreen", PropertyValue (false));
    add (kScreenSharingOutput, juce::String ("Syphon") + " output", PropertyValue (false));
    add (kVideoPerspective, "---Video Perspective--- ", PropertyValue (juce::String (kDefaultPerspective)));
    add (kVideoOutputHue, "Video output hue", PropertyValue (0.5));
    add (kVideoOutputContrast, "Video output contrast", PropertyValue (0.5));
    add (kVideoOutputBrightness, "Video output brightness", PropertyValue (0.5));
    add (kVideoOutputSaturation, "Video output saturation", PropertyValue (0.5));
}

} // namespace torvane_engine_video
