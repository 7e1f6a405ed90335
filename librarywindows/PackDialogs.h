#pragma once

#include <functional>

namespace torvane_engine
{

class CurrentPackSession;

/** The pack dialogs as the Collection's windows: "Pack" shows a `PackDetails`, "New Pack" a
    `NewPackDetails` whose defaults and new current pack go through the Session the provider gives. */
struct PackDialogs
{
    /** Gives the Session at the time a new pack window opens (null: none). */
    using SessionProvider = std::function<CurrentPackSession*()>;

    /** Registers the two windows' contents with the Collection. Start-up, message thread. */
    static void registerWindows (SessionProvider session);

    /** Removes the two windows' contents. Shut-down, message thread. */
    static void unregisterWindows();
};

} // namespace torvane_engine
