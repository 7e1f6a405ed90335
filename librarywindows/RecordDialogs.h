#pragma once

#include <functional>

namespace torvane_engine
{

class PreviewPadSession;

/** The recording details dialog as the Collection's "Record" window, playing through the preview pad of
    the Session the provider gives. */
struct RecordDialogs
{
    /** Gives the Session at the time a recording window opens (null: none). */
    using SessionProvider = std::function<PreviewPadSession*()>;

    /** Registers the window's content with the Collection. Start-up, message thread. */
    static void registerWindow (SessionProvider session);

    /** Removes the window's content. Shut-down, message thread. */
    static void unregisterWindow();
};

} // namespace torvane_engine
