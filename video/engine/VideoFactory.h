#pragma once

#include "engine/session/Video.h"
#include "engine/session/VideoSession.h"

#include "control/Controllable.h"

#include <memory>

namespace torvane_engine_video
{

/** Makes the engine's video object for the Session. Message thread. */
class VideoFactory
{
public:
    /** The video object on the session, with the device mapper as parent: the video settings are declared
        with the program's settings file first (when there is one), which the object then follows. */
    static std::unique_ptr<torvane_engine::Video> createVideo (control::Controllable* parent,
                                                               torvane_engine::VideoSession& session);
};

} // namespace torvane_engine_video
