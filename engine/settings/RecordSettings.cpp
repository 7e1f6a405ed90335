/*
 * Creates the page of the "Recording" group on request. Both versions look up the object they need
 * at each call and answer null when it is absent, so a group can exist without having a page to
 * show.
 */
#include "engine/settings/RecordSettings.h"

#include "engine/settings/RecSettingsComponent.h"

#include "engine/session/Video.h"

#include "audio/Recorder.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{

RecordSettings::RecordSettings (settings::SettingsManager& settingsManager)
    : settings::SettingsGroup ("Recording"), manager (settingsManager)
{
}

std::unique_ptr<juce::Component> RecordSettings::createComponent()
{
    // The page keeps a reference to this recorder and leaves its listeners on destruction, so the
    // recorder has to outlive the page.
    auto* recorder = brio::Recorder::getInstance();
    if (recorder == nullptr)
        return nullptr;

    using Page = RecSettingsComponent;
    return std::make_unique<Page> (manager, *recorder, manager.getValue (Page::kRecBasePathId),
                                   manager.getValue (Page::kRecAudioFormatId),
                                   manager.getValue (Page::kRecQualityId),
                                   manager.getValue (Page::kRecAutoStartId));
}

RecordAndVideoSettings::RecordAndVideoSettings (settings::SettingsManager& settingsManager,
                                                VideoFinder finder)
    : RecordSettings (settingsManager), findVideo (std::move (finder))
{
}

std::unique_ptr<juce::Component> RecordAndVideoSettings::createComponent()
{
    // An empty finder is tested before the call and ends in the same null page as a finder that
    // finds nothing.
    auto* video = findVideo != nullptr ? findVideo() : nullptr;
    return video != nullptr ? video->createRecordSettingsComponent() : nullptr;
}

} // namespace torvane_engine
