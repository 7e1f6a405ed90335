#include "settings/SettingsGroup.h"

namespace settings
{

SettingsGroup::SettingsGroup (const juce::String& groupName) : name (groupName) {}

void SettingsGroup::storeState (juce::PropertySet&) {}

void SettingsGroup::clearState (juce::PropertySet&) {}

void SettingsGroup::loadState (juce::PropertySet&) {}

} // namespace settings
