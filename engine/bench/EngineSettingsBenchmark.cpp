// Declaring the engine's 52 settings in a settings manager, then loading a settings file that holds every
// one of them.

#include "engine/settings/TorvaneSettingsProvider.h"

#include "settings/PropertyValue.h"
#include "settings/SettingsFile.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_DeclareTheEngineSettings (benchmark::State& state)
{
    ProductFeatures features;
    // Set alike in both benchmarks, so that they declare the same list of settings.
    features.selkirt = true;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    for (auto _ : state)
    {
        // Manager and provider are made anew on each pass, so every declaration meets an empty
        // manager; their construction and destruction are part of the time.
        settings::SettingsManager manager;
        torvane_engine::TorvaneSettingsProvider provider (features, folder);
        manager.addProvider (provider);
        benchmark::DoNotOptimize (manager.hasSetting (torvane_engine::TorvaneSettingsProvider::kBase));
    }
}
BENCHMARK (BM_DeclareTheEngineSettings)->Unit (benchmark::kMicrosecond);

void BM_LoadAFileOfEveryEngineSetting (benchmark::State& state)
{
    ProductFeatures features;
    features.selkirt = true;
    // createTempFile only picks an unused name and creates nothing, which lets the next line make
    // a folder of that name.
    const auto folder = juce::File::createTempFile ("engine-settings");
    folder.createDirectory();
    const auto file = folder.getChildFile ("all.settings");
    {
        settings::SettingsFile written ({}, file);
        torvane_engine::TorvaneSettingsProvider provider (features, folder);
        written.addProvider (provider);
        // Set before the save, so the file holds 2 for the id that the timed loop reads back.
        written.setValue (torvane_engine::TorvaneSettingsProvider::kMetronomeSoundId, settings::PropertyValue (2));
        written.saveIfNeeded();
    }

    for (auto _ : state)
    {
        // A new object per pass keeps no values from the last load. The provider is added before
        // load, so the time covers declaring the settings as well as reading them.
        settings::SettingsFile reread ({}, file);
        torvane_engine::TorvaneSettingsProvider provider (features, folder);
        reread.addProvider (provider);
        reread.load (false, false);
        benchmark::DoNotOptimize (reread.getValueCopy (torvane_engine::TorvaneSettingsProvider::kMetronomeSoundId));
    }

    folder.deleteRecursively();
}
BENCHMARK (BM_LoadAFileOfEveryEngineSetting)->Unit (benchmark::kMicrosecond);

} // namespace
