#include "settings/SettingsUpgrader.h"

namespace settings
{

int SettingsUpgrader::beforeSave (juce::PropertiesFile&)
{
    return 0;
}

bool SettingsUpgrader::upgrade (juce::PropertiesFile&)
{
    return false;
}

} // namespace settings
