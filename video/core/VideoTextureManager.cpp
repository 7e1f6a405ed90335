/*
 * Takes texture names from several threads and removes the textures on one. A name given on the
 * bound thread is removed directly; from elsewhere it joins the write queue, which
 * processPendingRemovals swaps with the read queue and then empties. The read queue is drained
 * without queueMutex, so other threads can go on queuing during slow removals, but only one thread
 * may run the processing.
 */
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreTextureManager.h>

#include <utility>

namespace video
{

VideoTextureManager& VideoTextureManager::getInstance()
{
    // Never destroyed: sources may let go of textures while statics are being torn down.
    static VideoTextureManager* const instance = new VideoTextureManager();
    return *instance;
}

VideoTextureManager::~VideoTextureManager() = default;

void VideoTextureManager::bindToThread (juce::Thread::ThreadID thread) noexcept
{
    renderThread.store (thread);
}

bool VideoTextureManager::isRenderThread() const noexcept
{
    const auto bound = renderThread.load();
    // Until a thread is bound, no caller counts as the render thread and names are queued.
    return bound != nullptr && bound == juce::Thread::getCurrentThreadId();
}

void VideoTextureManager::removeTexture (const std::string& name)
{
    if (isRenderThread())
    {
        removeNow (name);
        return;
    }
    const std::lock_guard<std::mutex> hold (queueMutex);
    writeQueue->push_back (name);
}

void VideoTextureManager::processPendingRemovals()
{
    {
        const std::lock_guard<std::mutex> hold (queueMutex);
        std::swap (readQueue, writeQueue);
    }
    while (!readQueue->empty())
    {
        const auto name = std::move (readQueue->front());
        readQueue->pop_front();
        removeNow (name);
    }
}

void VideoTextureManager::setRemover (Remover newRemover)
{
    const std::lock_guard<std::mutex> hold (removerMutex);
    remover = std::move (newRemover);
}

void VideoTextureManager::removeNow (const std::string& name)
{
    {
        const std::lock_guard<std::mutex> hold (removerMutex);
        if (remover)
        {
            // Runs with removerMutex held, so a remover must not call setRemover, which would lock
            // it again.
            remover (name);
            return;
        }
    }
    auto* textures = Ogre::TextureManager::getSingletonPtr();
    if (textures == nullptr)
        return;
    try
    {
        textures->unload (name, Ogre::RGN_AUTODETECT);
        textures->remove (name, Ogre::RGN_AUTODETECT);
    }
    catch (const Ogre::Exception& e)
    {
        // An Ogre failure is only logged, so the names queued behind this one still get their
        // turn.
        DBG ("Could not remove texture " << name << ": " << e.getDescription());
    }
}

} // namespace video
