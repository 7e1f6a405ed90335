#include "settings/SoundcardSettings.h"

#include "settings/SettingsManager.h"

namespace settings
{

namespace soundcard_detail
{
    const char* const key = "audioDeviceManager";
}

SoundcardSettings::SoundcardSettings (juce::AudioDeviceManager& devices, SettingsManager& owner, int inputs,
                                      int outputs)
    : SettingsGroup ("Soundcard"), deviceManager (devices), numInputChannels (inputs),
      numOutputChannels (outputs), manager (owner)
{
    deviceManager.addChangeListener (this);
}

SoundcardSettings::~SoundcardSettings()
{
    deviceManager.removeChangeListener (this);
}

void SoundcardSettings::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (!loading)
        manager.settingsModified();
}

std::unique_ptr<juce::Component> SoundcardSettings::createComponent()
{
    return nullptr;
}

void SoundcardSettings::storeState (juce::PropertySet& set)
{
    if (auto state = deviceManager.createStateXml())
        set.setValue (soundcard_detail::key, state.get());
}

void SoundcardSettings::clearState (juce::PropertySet& set)
{
    set.removeValue (soundcard_detail::key);
}

void SoundcardSettings::loadState (juce::PropertySet& set)
{
    loading = true;

    if (auto state = set.getXmlValue (soundcard_detail::key))
    {
        // The error text is not used: a device that fails to open gives way to the default one.
        deviceManager.initialise (numInputChannels, numOutputChannels, state.get(), true, {}, nullptr);
    }

    loading = false;
}

} // namespace settings
