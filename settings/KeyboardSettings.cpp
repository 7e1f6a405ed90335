/*
 * Names the group "Keyboard" and returns null in place of a page.
 */
#include "settings/KeyboardSettings.h"

namespace settings
{

KeyboardSettings::KeyboardSettings() : SettingsGroup ("Keyboard") {}

std::unique_ptr<juce::Component> KeyboardSettings::createComponent()
{
    return nullptr;
}

} // namespace settings
