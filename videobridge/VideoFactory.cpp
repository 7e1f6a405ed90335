/*
 * Builds the video object over a session's services and plugs that construction into the engine
 * through a factory hook, which install fills and uninstall empties.
 */
#include "videobridge/VideoFactory.h"

#include "videobridge/SessionVideoServices.h"
#include "videobridge/Video.h"
#include "videobridge/VideoSettings.h"

#include "engine/session/Session.h"
#include "engine/session/VideoFactory.h"
#include "program/ProgramAccessors.h"
#include "settings/SettingsFile.h"

namespace torvane_engine_video
{

std::unique_ptr<torvane_engine::Video>
VideoFactory::createVideo (control::Controllable* parent,
                           std::unique_ptr<torvane_engine::VideoSession> session)
{
    auto* settingsFile = torvane_program::getSettingsFile();
    // Without a settings file nothing is declared, and the object is still made, with a null file.
    if (settingsFile != nullptr)
        VideoSettings::declare (*settingsFile, torvane_program::getUserDataFolder());
    return std::make_unique<Video> (parent, std::move (session), settingsFile);
}

void VideoFactory::install()
{
    torvane_engine::VideoFactory::setFactory (
        [] (control::Controllable& parent) -> std::unique_ptr<torvane_engine::Video>
        {
            // The session is looked up when the hook is called, not when it is installed, so
            // install can run first. With no session the hook yields null.
            auto* session = torvane_engine::Session::getInstance();
            if (session == nullptr)
                return nullptr;
            return createVideo (&parent, std::make_unique<SessionVideoServices> (*session));
        });
}

void VideoFactory::uninstall()
{
    torvane_engine::VideoFactory::setFactory (nullptr);
}

} // namespace torvane_engine_video
