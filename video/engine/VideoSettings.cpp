/*
 * Registers the video settings with a settings manager, each under its id with a key and a default
 * value. Some become rows on the "General" or "Picture control" page of the "Video" group, others
 * are declared without a row. Both local helpers in declare leave an id that is already registered
 * alone, so declare can run again on the same manager. The name lists supply the choices of the
 * two list editors.
 */
#include "video/engine/VideoSettings.h"

#include "settings/BoolPropertyEditor.h"
#include "settings/DoublePropertyEditor.h"
#include "settings/ListPropertyEditor.h"
#include "settings/PlaneTransformPropertyEditor.h"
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

void VideoSettings::declare (settings::SettingsManager& manager, const juce::File& dataFolder,
                             const ProductFeatures& features)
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
    // A row of the "Video" pages; without its feature the setting stays internal.
    const auto show = [&manager, &add] (int id, const juce::String& key, const PropertyValue& value,
                                        const juce::String& label, const juce::String& page,
                                        std::unique_ptr<settings::PropertyEditor> editor, bool available,
                                        int rowHeight = 20)
    {
        // The key and default are declared either way, so the id exists whether or not the row is
        // offered. With features.selkirt off, for example, the hue setting is still there at 0.5
        // but has no editor; the one passed in is destroyed with the parameter.
        if (!available)
        {
            add (id, key, value);
            return;
        }
        // This path does not go through add, so it needs its own check for an existing id.
        if (manager.hasSetting (id))
            return;
        settings::Setting setting (id);
        setting.declare (key, value, label, "Video", std::move (editor), rowHeight, page);
        manager.addSetting (setting);
    };
    // A function rather than one shared editor, because each setting takes ownership of its own.
    // The sliders run from 0 to 1, which puts the 0.5 defaults below in the middle.
    const auto pictureControl = []
    {
        return std::make_unique<settings::DoublePropertyEditor> (
            juce::Slider::LinearHorizontal, juce::Slider::NoTextBox, 0.0, 1.0, (double)kPictureControlStep);
    };

    // Only the path is composed here, the folder is not created: a data folder /data gives
    // /data/Recordings.
    add (kRecBasePath, "recBasePath",
         PropertyValue (dataFolder.getChildFile ("Recordings").getFullPathName()));
    add (kRecAudioFormatIsEnabledToUser, "recAudioFormatIsEnabledToUser", PropertyValue (true));
    add (kRecAudioFormatIsForcedTo, "recAudioFormatIsForcedTo", PropertyValue (-1));
    add (kRecAudioFormat, "recAudioFormat", PropertyValue (1));
    add (kRecQuality, "recQuality", PropertyValue (3));
    add (kRecAutoStart, "recAutoStart", PropertyValue (false));
    show (kVideoOutputRatioMode, "Video output ratio mode", PropertyValue (1),
          "Select video output ratio mode", "General",
          std::make_unique<settings::ListPropertyEditor> (getRatioModeNames()), true);
    add (kRecordVideoOutput, "Record video output", PropertyValue (4));
    show (kGeneratorResolution, "Generator resolution", PropertyValue (3), "Select generator resolution",
          "General", std::make_unique<settings::ListPropertyEditor> (getGeneratorResolutionNames()), true);
    add (kVideoOutputIsFullscreen, "videoOutputIsFullscreen", PropertyValue (false));
    // The same text serves as key and label, so rewording the label would also change the key the
    // setting is declared with.
    const juce::String sharingKey = juce::String ("Syphon") + " output";
    show (kScreenSharingOutput, sharingKey, PropertyValue (false), sharingKey, "General",
          std::make_unique<settings::BoolPropertyEditor> ("", false, false), features.videoScreenSharing);
    // The dashes and the trailing space belong to the key; the user sees the label instead. The
    // plane editor gets a row of 200 rather than the usual 20.
    show (kVideoPerspective, "---Video Perspective--- ", PropertyValue (juce::String (kDefaultPerspective)),
          "Perspective editor", "Picture control", std::make_unique<settings::PlaneTransformPropertyEditor>(),
          features.selkirt, 200);
    show (kVideoOutputHue, "Video output hue", PropertyValue (0.5), "Video output hue", "Picture control",
          pictureControl(), features.selkirt);
    show (kVideoOutputContrast, "Video output contrast", PropertyValue (0.5), "Video output contrast",
          "Picture control", pictureControl(), features.selkirt);
    show (kVideoOutputBrightness, "Video output brightness", PropertyValue (0.5), "Video output brightness",
          "Picture control", pictureControl(), features.selkirt);
    show (kVideoOutputSaturation, "Video output saturation", PropertyValue (0.5), "Video output saturation",
          "Picture control", pictureControl(), features.selkirt);
}

} // namespace torvane_engine_video
