/*
 * Supplies empty state hooks, so a group that keeps no state need override only createComponent.
 */
#include "settings/SettingsGroup.h"

namespace settings
{

SettingsGroup::SettingsGroup (const juce::String& name) : groupName (name) {}

void SettingsGroup::storeState (juce::PropertySet&) {}

void SettingsGroup::clearState (juce::PropertySet&) {}

void SettingsGroup::loadState (juce::PropertySet&) {}

} // namespace settings
