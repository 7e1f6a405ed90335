#pragma once

#include <cstdint>
#include <string>

namespace efsw
{

/** Identifies one watch; a negative value is an `Error` and means no watch was made. */
using WatchID = int64_t;

/** What happened to a file in a watched folder. */
enum class Action
{
    add = 1,
    remove = 2,
    modified = 3,
    moved = 4
};

/** Why a watch could not be made. */
enum Error : WatchID
{
    fileNotFound = -1,
    fileRepeated = -2,
    fileNotReadable = -4,
    fileRemote = -5,
    watcherFailed = -6,
    watchLimitReached = -7
};

/** Hears the changes of the folders it watches. Called on the watcher's own thread, never on the message
    thread: the listener moves the news to the thread that acts on it. */
class FileWatchListener
{
public:
    virtual ~FileWatchListener() = default;

    /** One change of the file `name` in `folder`; `oldName` is the name before a move, else empty.
        Watcher thread. */
    virtual void handleFileAction (WatchID watchId, const std::string& folder, const std::string& name,
                                   Action action, std::string oldName = "") = 0;
};

} // namespace efsw
