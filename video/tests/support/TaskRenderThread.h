#pragma once

#include "video/core/Core.h"

#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

namespace video_testing
{

/** A running render core whose render thread, once inside its first frame, runs the test's tasks: the
    sources meet the core's real Ogre root, hidden window, plug-ins and texture manager. */
class TaskRenderThread
{
public:
    explicit TaskRenderThread (int slots = 8) : core (slots)
    {
        core.getRenderTree().setFrameHook ([this] (video::SamplerCoreRenderTree& tree) { serve (tree); });
        core.start();
    }

    ~TaskRenderThread()
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            finished = true;
        }
        changed.notify_all();
        core.stop();
    }

    /** Runs the task on the render thread and waits for it (message thread); false when the thread never
        took it or the task threw. A task not taken within a minute (scaled) is withdrawn and never runs:
        it may use the caller's locals, which are gone once the caller returns. A task taken is waited for
        to its end. */
    bool run (std::function<void()> task)
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            pending = std::move (task);
        }
        changed.notify_all();
        // The message loop runs meanwhile: the core's start waits for its window timer.
        const auto deadline =
            std::chrono::steady_clock::now() + testing_support::scaledDeadline (std::chrono::minutes (1));
        for (;;)
        {
            {
                const std::lock_guard<std::mutex> hold (mutex);
                if (pending == nullptr)
                    return !threw;
                if (!running && std::chrono::steady_clock::now() > deadline)
                {
                    pending = nullptr;
                    return false;
                }
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }

    /** As run, blocking the calling thread without running the message loop. Any thread. */
    bool runWithoutMessageLoop (std::function<void()> task)
    {
        std::unique_lock<std::mutex> hold (mutex);
        pending = std::move (task);
        changed.notify_all();
        if (changed.wait_for (hold, testing_support::scaledDeadline (std::chrono::minutes (1)),
                              [this] { return pending == nullptr || running; }))
        {
            changed.wait (hold, [this] { return pending == nullptr; });
            return !threw;
        }
        pending = nullptr;
        return false;
    }

    /** The render tree (valid inside tasks). */
    video::SamplerCoreRenderTree& getTree() { return core.getRenderTree(); }

    video::Core core;

private:
    void serve (video::SamplerCoreRenderTree&)
    {
        std::unique_lock<std::mutex> hold (mutex);
        if (served)
            return;
        served = true;
        for (;;)
        {
            changed.wait (hold, [this] { return finished || pending != nullptr; });
            if (pending == nullptr)
                return;
            running = true;
            changed.notify_all();
            hold.unlock();
            try
            {
                pending();
            }
            catch (const std::exception& e)
            {
                std::fprintf (stderr, "a render thread task threw: %s\n", e.what());
                threw = true;
            }
            hold.lock();
            pending = nullptr;
            running = false;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending;
    bool finished = false;
    bool served = false;
    bool running = false; // the render thread runs the pending task
    bool threw = false;
};

/** The texture's level 0 as 32-bit words (0xAARRGGBB). Render thread. */
inline std::vector<std::uint32_t> readTexture (const juce::String& name)
{
    auto texture = Ogre::TextureManager::getSingleton().getByName (name.toStdString());
    if (!texture)
        return {};
    std::vector<std::uint32_t> words (texture->getWidth() * texture->getHeight());
    const Ogre::PixelBox box (texture->getWidth(), texture->getHeight(), 1, Ogre::PF_A8R8G8B8, words.data());
    texture->getBuffer (0, 0)->blitToMemory (box);
    return words;
}

/** Whether every word of the texture equals `word`. Render thread. */
inline bool textureIsUniform (const juce::String& name, std::uint32_t word)
{
    const auto words = readTexture (name);
    if (words.empty())
        return false;
    for (auto w : words)
        if (w != word)
            return false;
    return true;
}

} // namespace video_testing
