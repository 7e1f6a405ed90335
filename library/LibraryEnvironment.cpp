/*
 * Answers the library's questions about its surroundings by calling the matching hook of one
 * shared object, or a built-in fallback where the hook is empty. The test comes first because
 * calling an empty std::function throws.
 */
#include "library/LibraryEnvironment.h"

#include "program/ApplicationExecutableFile.h"
#include "program/ProgramAccessors.h"
#include "settings/ProductFeatures.h"

namespace samples
{

LibraryEnvironment& LibraryEnvironment::get()
{
    // Built on first use, which C++ makes thread-safe; later changes to the hooks take no lock, so
    // they must be finished before other threads read them.
    static LibraryEnvironment environment;
    return environment;
}

juce::File LibraryEnvironment::getDataFolder()
{
    const auto& e = get();
    return e.dataFolder ? e.dataFolder() : torvane_program::getUserDataFolder();
}

bool LibraryEnvironment::isEnabled (const juce::String& feature)
{
    const auto& e = get();
    return e.featureEnabled ? e.featureEnabled (feature) : getProductFeatures().isEnabled (feature);
}

void LibraryEnvironment::saveProgramSettings()
{
    const auto& e = get();
    if (e.saveSettings)
        e.saveSettings();
    else
        torvane_program::saveSettings();
}

juce::StringArray LibraryEnvironment::getEffectNames()
{
    const auto& e = get();
    // Without the hook the list is empty, and Effect::getDefaultRowsStatement then yields row 0
    // alone.
    return e.effectNames ? e.effectNames() : juce::StringArray();
}

juce::String LibraryEnvironment::getAppVersion()
{
    const auto& e = get();
    return e.appVersion ? e.appVersion() : torvane_program::getProgramVersion().toString (false, false, true);
}

juce::Time LibraryEnvironment::getNow()
{
    const auto& e = get();
    return e.now ? e.now() : juce::Time::getCurrentTime();
}

juce::File LibraryEnvironment::getExecutableFile()
{
    const auto& e = get();
    return e.executableFile ? e.executableFile() : torvane_program::getApplicationExecutableFile();
}

} // namespace samples
