#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace control
{
class Controllable;
}

namespace torvane_engine
{

class Video;

/** How the video edition's Session gets its engine video object: the video library fills the hook at
    start-up, and the Session asks it once, with its device mapper as the parent controllable. With no
    hook the Session makes a stand-in that only holds the video family's address. */
class VideoFactory
{
public:
    /** Makes the engine video object under the parent controllable. */
    using Create = std::function<std::unique_ptr<Video> (control::Controllable& parent)>;

    /** Installs the hook (empty: none). Start-up, message thread. */
    static void setFactory (Create create)
    {
        const std::lock_guard<std::mutex> lock (mutex());
        hook() = std::move (create);
    }

    /** Whether a hook is installed. Message thread. */
    static bool hasFactory()
    {
        const std::lock_guard<std::mutex> lock (mutex());
        return hook() != nullptr;
    }

    /** A new video object from the hook, null without one. Message thread. */
    static std::unique_ptr<Video> createVideo (control::Controllable& parent)
    {
        Create create;
        {
            const std::lock_guard<std::mutex> lock (mutex());
            create = hook();
        }
        return create != nullptr ? create (parent) : nullptr;
    }

private:
    static Create& hook()
    {
        static Create create;
        return create;
    }

    static std::mutex& mutex()
    {
        static std::mutex lock;
        return lock;
    }
};

} // namespace torvane_engine
