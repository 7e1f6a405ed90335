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
    /** The video object on the session's services (owned by the object), with the device mapper as
        parent: the video settings are declared with the program's settings file first (when there is one),
        which the object then follows. */
    static std::unique_ptr<torvane_engine::Video>
    createVideo (control::Controllable* parent, std::unique_ptr<torvane_engine::VideoSession> session);

    /** Fills the Session's video factory hook: the video edition's Session then makes this object over
        itself. Start-up, before the Session is made. */
    static void install();

    /** Empties the hook again. Shut-down, after the Session is gone. */
    static void uninstall();
};

} // namespace torvane_engine_video
