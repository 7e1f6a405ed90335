#pragma once

#include "engine/settings/VideoSettings.h"

#include "settings/SettingsGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine
{

/** The "Recording" group of the audio edition: its page is a RecSettingsComponent on the process's audio
    recorder and the current values of "recBasePath", "recAudioFormat", "recQuality" and "recAutoStart"
    (none without a recorder). Message thread. */
class RecordSettings : public settings::SettingsGroup
{
public:
    /** A group over the manager, which outlives it. */
    explicit RecordSettings (settings::SettingsManager& manager);

    std::unique_ptr<juce::Component> createComponent() override;

protected:
    settings::SettingsManager& getManager() const noexcept { return manager; }

private:
    settings::SettingsManager& manager;
};

/** The "Recording" group of the video edition: each page is a new audio-and-video record page of the
    video object (none without one). Message thread. */
class RecordAndVideoSettings : public RecordSettings
{
public:
    explicit RecordAndVideoSettings (settings::SettingsManager& manager,
                                     VideoFinder findVideo = findSessionVideo);

    std::unique_ptr<juce::Component> createComponent() override;

private:
    VideoFinder findVideo;
};

} // namespace torvane_engine
