/*
 * Declares the video settings before constructing the Video, so the settings file handed to it
 * already holds their ids; without a settings file nothing is declared and the Video receives a
 * null pointer.
 */
#include "video/engine/VideoFactory.h"

#include "video/engine/Video.h"
#include "video/engine/VideoSettings.h"

#include "program/ProgramAccessors.h"
#include "settings/SettingsFile.h"

namespace torvane_engine_video
{

std::unique_ptr<torvane_engine::Video> VideoFactory::createVideo (control::Controllable* parent,
                                                                  torvane_engine::VideoSession& session)
{
    auto* settingsFile = torvane_program::getSettingsFile();
    if (settingsFile != nullptr)
        VideoSettings::declare (*settingsFile, torvane_program::getUserDataFolder());
    return std::make_unique<Video> (parent, session, settingsFile);
}

} // namespace torvane_engine_video
