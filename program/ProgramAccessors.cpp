#include "program/ProgramAccessors.h"

#include "program/Program.h"

namespace torvane_program
{

namespace accessors_detail
{
    static program::Program* currentProgram()
    {
        auto* current = program::Program::getInstance();
        jassert (current != nullptr); // only while the program object exists
        return current;
    }
} // namespace accessors_detail

juce::String getApplicationName()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getName() : juce::String();
}

juce::String getApplicationNameWithStage()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getNameWithStage() : juce::String();
}

juce::String getFullApplicationName()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getFullName() : juce::String();
}

juce::String getCompanyName()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getCompany() : juce::String();
}

juce::String getApplicationId()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getApplicationId() : juce::String();
}

juce::String getTrackingId()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getTrackingId() : juce::String();
}

juce::File getSettingsFolder()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getSettingsFolder() : juce::File();
}

juce::File getUserDataFolder()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getUserDataFolder() : juce::File();
}

const ProgramVersion& getProgramVersion()
{
    static const ProgramVersion none;
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getVersion() : none;
}

juce::URL getWebAddress (int index)
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getWebAddress (index != 0) : juce::URL();
}

settings::SettingsFile* getSettingsFile()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getSettingsFile() : nullptr;
}

control::ControlCenter* getControlCenter()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr ? p->getControlCenter() : nullptr;
}

void saveSettings()
{
    if (auto* p = accessors_detail::currentProgram())
        p->saveSettings();
}

void notifyUserIdentified (const juce::String& userName, const juce::String& email)
{
    if (auto* p = accessors_detail::currentProgram())
        p->userIdentified (juce::String (userName), juce::String (email));
}

void togglePreferences()
{
    if (auto* p = accessors_detail::currentProgram())
        p->toggleAuxiliaryWindow();
}

bool isPreferencesVisible()
{
    auto* p = accessors_detail::currentProgram();
    return p != nullptr && p->isAuxiliaryWindowVisible();
}

} // namespace torvane_program
