#pragma once

#include "settings/SettingsGroup.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine
{

class TesselAudioIO;

/** The Audio page: the sound card's device selector, whose every change is kept in
    "soundcardConfiguration" for the next start. Only the standalone application has it. Message
    thread. */
class AudioSettingsComponent : public juce::Component, public juce::ChangeListener
{
public:
    /** A selector on the wrapper's device manager (none without a wrapper). */
    AudioSettingsComponent (settings::SettingsManager& manager, TesselAudioIO* audioIO);
    ~AudioSettingsComponent() override;

    /** The selector, or null. */
    juce::AudioDeviceSelectorComponent* getSelector() const noexcept { return selector.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Stores the device manager's state text: not while the last opening failed and no device is open,
        so a device that did not open never replaces the last working configuration. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    settings::SettingsManager& manager;
    TesselAudioIO* audioIO;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsComponent)
};

/** The "Audio" group: its page is an AudioSettingsComponent on the process's audio wrapper. Message
    thread. */
class AudioSettings : public settings::SettingsGroup
{
public:
    explicit AudioSettings (settings::SettingsManager& manager);
    std::unique_ptr<juce::Component> createComponent() override;

private:
    settings::SettingsManager& manager;
};

} // namespace torvane_engine
