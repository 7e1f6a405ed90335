/*
 * Looks the video object up again for each page, so no pointer to it is kept between calls.
 */
#include "engine/settings/VideoSettings.h"

#include "engine/session/Session.h"
#include "engine/session/Video.h"

namespace torvane_engine
{

Video* findSessionVideo()
{
    auto* session = Session::getInstance();
    return session != nullptr ? session->getVideo() : nullptr;
}

VideoSettings::VideoSettings (VideoFinder finder)
    : settings::SettingsGroup ("Video"), findVideo (std::move (finder))
{
}

std::unique_ptr<juce::Component> VideoSettings::createComponent()
{
    // An empty finder counts as no video; calling an empty std::function would throw.
    auto* video = findVideo != nullptr ? findVideo() : nullptr;
    return video != nullptr ? video->createVideoSettingsComponent() : nullptr;
}

} // namespace torvane_engine
