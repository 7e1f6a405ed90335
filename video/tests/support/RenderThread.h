#pragma once

#include "video/core/Core.h"
#include "video/tests/support/Offscreen.h"

#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreLogManager.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace video_testing
{

/** A render core without views whose render thread runs the jobs a test hands it, one per loop pass. */
class RenderThread
{
public:
    RenderThread() : core (64)
    {
        core.getRenderTree().setPassHook (
            [this] (video::SamplerCoreRenderTree&)
            {
                std::function<void()> job;
                {
                    const std::lock_guard<std::mutex> hold (mutex);
                    job.swap (pending);
                }
                if (job)
                {
                    try
                    {
                        job();
                    }
                    catch (const std::exception& e)
                    {
                        ADD_FAILURE() << "the render-thread job threw: " << e.what();
                    }
                    done = true;
                }
            });
        core.start();
        EXPECT_TRUE (
            testing_support::waitUntil ([this] { return core.isRunning(); }, std::chrono::seconds (60)));
    }

    ~RenderThread() { core.stop(); }

    /** Runs the job on the render thread and waits until it returned. A job that has not returned after
        ten minutes (compiling every shader takes minutes under the thread sanitizer) ends the process:
        it may still use the caller's variables, so the caller cannot go on. */
    void run (std::function<void()> job)
    {
        done = false;
        {
            const std::lock_guard<std::mutex> hold (mutex);
            pending = std::move (job);
        }
        if (!testing_support::waitUntil ([this] { return done.load(); }, std::chrono::minutes (10)))
        {
            std::fprintf (stderr, "The render-thread job of %s did not return within ten minutes\n",
                          testing::UnitTest::GetInstance()->current_test_info()->name());
            std::abort();
        }
    }

    video::Core& getCore() { return core; }

private:
    video::Core core;
    std::mutex mutex;
    std::function<void()> pending;
    std::atomic<bool> done{false};
};

/** Collects what Ogre logs as errors while it lives. Render thread. */
class OgreErrorLog final : public Ogre::LogListener
{
public:
    OgreErrorLog() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener (this); }
    ~OgreErrorLog() override
    {
        if (auto* logs = Ogre::LogManager::getSingletonPtr())
            logs->getDefaultLog()->removeListener (this);
    }

    void messageLogged (const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                        bool&) override
    {
        const juce::String text (message);
        if (level == Ogre::LML_CRITICAL || text.containsIgnoreCase ("error"))
            errors.push_back (message);
    }

    std::vector<std::string> errors;
};

} // namespace video_testing
