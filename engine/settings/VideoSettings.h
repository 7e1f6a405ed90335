#pragma once

#include "settings/SettingsGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace torvane_engine
{

class Video;

/** How the video edition's groups reach the engine's video object: the session's, by default; null when
    there is none. Message thread. */
using VideoFinder = std::function<Video*()>;

/** The session's video object, or null without a session or video. Message thread. */
Video* findSessionVideo();

/** The "Video" group: each page is a new video settings page of the video object (none without one).
    Message thread. */
class VideoSettings : public settings::SettingsGroup
{
public:
    explicit VideoSettings (VideoFinder findVideo = findSessionVideo);

    std::unique_ptr<juce::Component> createComponent() override;

private:
    VideoFinder findVideo;
};

} // namespace torvane_engine
