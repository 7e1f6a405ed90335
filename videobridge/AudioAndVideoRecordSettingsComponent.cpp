/*
 * Adds a video quality row to the audio record page. The base class builds and places the audio
 * rows; this class adds its label and list, and extends the retitling and the layout so that both
 * sets of rows change together.
 */
#include "videobridge/AudioAndVideoRecordSettingsComponent.h"

namespace torvane_engine_video
{

const juce::StringArray& AudioAndVideoRecordSettingsComponent::getVideoQualityNames()
{
    // The order matters: Video::isVideoRecordingEnabled takes the values 1 to 5, the entries after
    // "Disabled", as recording.
    static const juce::StringArray names{"Disabled",
                                         "Very Low-quality (240p)",
                                         "Low quality (360p)",
                                         "Medium quality (480p)",
                                         "High quality (720p)",
                                         "Very High quality (1080p)"};
    return names;
}

AudioAndVideoRecordSettingsComponent::AudioAndVideoRecordSettingsComponent (
    settings::SettingsManager& settingsManager, brio::Recorder& audioRecorder,
    settings::PropertyValue& folder, settings::PropertyValue& format, settings::PropertyValue& quality,
    settings::PropertyValue& autoStart, settings::PropertyValue& recordVideo)
    : RecSettingsComponent (settingsManager, audioRecorder, folder, format, quality, autoStart),
      videoList (videoQualityEditor.createComponent (recordVideo))
{
    addAndMakeVisible (*videoList);
    addAndMakeVisible (videoLabel);
    // While the base constructor runs, virtual calls do not reach this class, so the title and the
    // layout are applied here, once the list exists.
    retitleVideoRow();
    resized();
}

AudioAndVideoRecordSettingsComponent::~AudioAndVideoRecordSettingsComponent() = default;

void AudioAndVideoRecordSettingsComponent::localisationChanged (const babylon::Localisation* localisation)
{
    RecSettingsComponent::localisationChanged (localisation);
    retitleVideoRow();
}

void AudioAndVideoRecordSettingsComponent::retitleVideoRow()
{
    const auto title = juce::translate ("Record video output") + juce::translate (":");
    videoLabel.setText (title, juce::dontSendNotification);
    videoLabel.setTooltip (title);
}

void AudioAndVideoRecordSettingsComponent::resized()
{
    constexpr int y = 63;
    const int w = getWidth();
    // A page 400 wide gives halves of 190: the label spans 10 to 200 and the list 200 to 390.
    const int half = (w - 20) / 2;
    // The base places the format row at 101 and the quality row at 139, which leaves 63 free for
    // the video row.
    layOutRows (y + 38, y + 76);
    videoLabel.setBounds (10, y, half, 20);
    videoList->setBounds (w - 10 - half, y - 4, half, 20);
}

} // namespace torvane_engine_video
