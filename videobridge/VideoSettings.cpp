#include "videobridge/VideoSettings.h"

#include "engine/settings/TorvaneSettingsProvider.h"

#include "settings/SettingsManager.h"

namespace torvane_engine_video
{

juce::StringArray VideoSettings::getGeneratorResolutionNames()
{
    return torvane_engine::TorvaneSettingsProvider::getGeneratorResolutionNames();
}

juce::StringArray VideoSettings::getRatioModeNames()
{
    return torvane_engine::TorvaneSettingsProvider::getRatioModeNames();
}

void VideoSettings::declare (settings::SettingsManager& manager, const juce::File& dataFolder,
                             const ProductFeatures& features)
{
    // The engine's provider declares the whole block, these settings with it; ids already declared keep
    // their first declaration.
    torvane_engine::TorvaneSettingsProvider provider (features, dataFolder);
    manager.addProvider (provider);
}

} // namespace torvane_engine_video
