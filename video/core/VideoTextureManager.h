#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace video
{

/** Removes Ogre textures by name on the render thread, whichever thread lets go of them: at once when
    called there, otherwise queued for the render thread's next pass. One per process. */
class VideoTextureManager
{
public:
    /** Does the Ogre work of one removal (the texture manager's unload and remove by default). */
    using Remover = std::function<void (const std::string& name)>;

    /** The process's manager, made on first use and kept to the end of the process. Any thread. */
    static VideoTextureManager& getInstance();

    /** Frees the queues. Process end. */
    virtual ~VideoTextureManager();

    /** Remembers the calling thread as the render thread. Render thread, once at its start. */
    void bindToThread (juce::Thread::ThreadID thread) noexcept;

    /** Whether the calling thread is the bound render thread. Any thread. */
    bool isRenderThread() const noexcept;

    /** Removes the named texture at once on the render thread, else queues the name. Any thread. */
    void removeTexture (const std::string& name);

    /** Removes every queued texture; names queued meanwhile wait for the next call. Render thread. */
    void processPendingRemovals();

    /** Replaces the Ogre removal (null restores it); for tests without an Ogre root. Any thread. */
    void setRemover (Remover newRemover);

private:
    VideoTextureManager() = default;

    void removeNow (const std::string& name);

    std::atomic<juce::Thread::ThreadID> renderThread{nullptr};
    std::deque<std::string> queueA, queueB;
    std::deque<std::string>* readQueue = &queueA;
    std::deque<std::string>* writeQueue = &queueB;
    std::mutex queueMutex;
    std::mutex removerMutex;
    Remover remover;
};

} // namespace video
