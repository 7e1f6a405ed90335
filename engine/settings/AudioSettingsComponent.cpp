#include "engine/settings/AudioSettingsComponent.h"

#include "engine/graph/TesselAudioIO.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{

AudioSettingsComponent::AudioSettingsComponent (settings::SettingsManager& settingsManager, TesselAudioIO* io)
    : manager (settingsManager), audioIO (io)
{
    setOpaque (true);

    if (audioIO == nullptr || audioIO->getDeviceManager() == nullptr)
        return;

    selector = std::make_unique<juce::AudioDeviceSelectorComponent> (*audioIO->getDeviceManager(), 0, 2, 2, 2, false,
                                                                      false, true, true);
    addAndMakeVisible (*selector);
    audioIO->getDeviceManager()->addChangeListener (this);
}

AudioSettingsComponent::~AudioSettingsComponent()
{
    // The page goes with the preferences window, before the wrapper at shut-down.
    if (audioIO != nullptr && audioIO->getDeviceManager() != nullptr)
        audioIO->getDeviceManager()->removeChangeListener (this);

    selector.reset();
}

void AudioSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (237, 237, 237));
}

void AudioSettingsComponent::resized()
{
    if (selector != nullptr)
    {
        const auto area = getLocalBounds().reduced (4);
        selector->setBounds (area.getX(), area.getY(), juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));
    }
}

void AudioSettingsComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (audioIO == nullptr)
        return;

    auto* deviceManager = audioIO->getDeviceManager();

    // The wrapper renews its last error only when it opens a device from the settings: a change that left
    // a device open is stored, so one failed start does not drop every later choice of the run.
    const bool deviceOpen = deviceManager != nullptr && deviceManager->getCurrentAudioDevice() != nullptr;

    if (audioIO->getLastError().isNotEmpty() && !deviceOpen)
        return;

    juce::String text;

    if (deviceManager != nullptr)
        if (const auto state = deviceManager->createStateXml())
            text = state->toString();

    manager.setValue (TorvaneSettingsProvider::kSoundcardConfigurationId, settings::PropertyValue (text), false);
}

AudioSettings::AudioSettings (settings::SettingsManager& settingsManager)
    : settings::SettingsGroup ("Audio"), manager (settingsManager)
{
}

std::unique_ptr<juce::Component> AudioSettings::createComponent()
{
    return std::make_unique<AudioSettingsComponent> (manager, TesselAudioIO::getExistingInstance());
}

} // namespace torvane_engine
