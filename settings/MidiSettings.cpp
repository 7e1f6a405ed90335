#include "settings/MidiSettings.h"

namespace settings
{

MidiSettings::MidiSettings() : SettingsGroup ("Midi") {}

std::unique_ptr<juce::Component> MidiSettings::createComponent()
{
    return nullptr;
}

} // namespace settings
