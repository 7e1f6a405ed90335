#pragma once

#include "settings/SettingsGroup.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace settings
{

class SettingsManager;

/** The "Soundcard" group: saves the state of a JUCE audio device manager under "audioDeviceManager" and
    restores it in the settings file's sound-card stage; a device change marks the settings modified. It
    has no page. The device manager and the settings manager must outlive the group, which stops
    listening to the device manager when destroyed. Message thread. */
class SoundcardSettings : public juce::ChangeListener, public SettingsGroup
{
public:
    /** The group of the device manager; a restore asks for the given channel counts. */
    SoundcardSettings (juce::AudioDeviceManager& deviceManager, SettingsManager& manager,
                       int numInputChannels, int numOutputChannels);

    /** Stops listening to the device manager. */
    ~SoundcardSettings() override;

    /** Marks the settings modified unless the group is restoring the state. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** No page: null. */
    std::unique_ptr<juce::Component> createComponent() override;

    /** Writes the device state under "audioDeviceManager"; without a state the entry stays as it was. */
    void storeState (juce::PropertySet& set) override;

    /** Removes "audioDeviceManager". */
    void clearState (juce::PropertySet& set) override;

    /** Restores the stored device state, picking a default device when it fails; without a stored state
        the device manager is left alone. */
    void loadState (juce::PropertySet& set) override;

private:
    juce::AudioDeviceManager& deviceManager;
    int numInputChannels;
    int numOutputChannels;
    bool loading = false;
    SettingsManager& manager;

    JUCE_LEAK_DETECTOR (SoundcardSettings)
};

} // namespace settings
