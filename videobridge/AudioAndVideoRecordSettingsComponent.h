#pragma once

#include "engine/settings/RecSettingsComponent.h"

#include "settings/ListPropertyEditor.h"
#include "settings/SettingsLabel.h"

#include <memory>

namespace torvane_engine_video
{

/** The record page of the video edition: the audio record page with one more row, above the format row,
    that chooses the quality of the video recording ("Record video output", 0 for none). Message thread
    only. */
class AudioAndVideoRecordSettingsComponent : public torvane_engine::RecSettingsComponent
{
public:
    /** The video recording qualities, "Disabled" first; built once. Any thread. */
    static const juce::StringArray& getVideoQualityNames();

    /** The audio page on the first four live values, then the video row on the "Record video output"
        value; every value belongs to the manager, which outlives the page. */
    AudioAndVideoRecordSettingsComponent (settings::SettingsManager& manager, brio::Recorder& recorder,
                                          settings::PropertyValue& folderValue,
                                          settings::PropertyValue& formatValue,
                                          settings::PropertyValue& qualityValue,
                                          settings::PropertyValue& autoStartValue,
                                          settings::PropertyValue& recordVideoValue);

    ~AudioAndVideoRecordSettingsComponent() override;

    /** Retitles the video row as well as the audio rows. */
    void localisationChanged (const babylon::Localisation* localisation) override;

    /** The folder row, the video row at y 63, then the format and quality rows 38 and 76 lower. */
    void resized() override;

    /** The video quality list (made by the list editor). */
    juce::Component& getVideoQualityList() noexcept { return *videoList; }

    /** The video row's label. */
    settings::SettingsLabel& getVideoLabel() noexcept { return videoLabel; }

private:
    settings::ListPropertyEditor videoQualityEditor{getVideoQualityNames()};
    std::unique_ptr<juce::Component> videoList;
    settings::SettingsLabel videoLabel{"recordVideoOutput", {}};

    void retitleVideoRow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioAndVideoRecordSettingsComponent)
};

} // namespace torvane_engine_video
