#pragma once

#include "video/core/Core.h"
#include "video/core/SamplerCoreRenderTree.h"
#include "video/tests/support/PadClock.h"

#include "foundation/vice/HeavyWeightWindowComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>

namespace video_bench
{

/** A scratch folder under the temporary folder that also holds the user cache (the shader cache, the
    recorder's frame cache), deleted afterwards. Message thread. */
struct BenchScratch
{
    BenchScratch()
    {
        folder.createDirectory();
        ::setenv ("XDG_CACHE_HOME", folder.getChildFile ("cache").getFullPathName().toRawUTF8(), 1);
    }

    ~BenchScratch() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("selkirt-video-bench", "", false);
};

/** Without a window manager some of JUCE's window properties name no atom: the server's complaint must not
    end the benchmark, as the application ignores X errors. Message thread. */
inline void ignoreServerComplaints()
{
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
        if (auto set = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

/** A started render core of 64 slots drawing into a master and a preview view of a shown desktop window,
    as the application's skin hands them over, with the benchmark's clock; its pass hook runs the
    benchmark's jobs on the render thread. The message loop runs while the world waits. Message thread. */
class SlotBenchWorld
{
public:
    SlotBenchWorld()
    {
        ignoreServerComplaints();
        window.setBounds (0, 0, 700, 300);
        window.addToDesktop (0);
        window.setVisible (true);
        for (auto* view : {&master, &preview})
        {
            window.addAndMakeVisible (*view);
            view->setResizeLocker (&core);
            view->addHeavyWeightListener (&core);
        }
        master.setBounds (10, 10, 320, 180);
        preview.setBounds (360, 10, 240, 135);
        core.setSyncClock (&clock);
        core.getRenderTree().setPassHook ([this] (video::SamplerCoreRenderTree& tree) { serve (tree); });
        started = pumpUntil ([this] { return window.isShowing(); }, 20.0) && master.createNativeView() &&
                  preview.createNativeView() &&
                  core.setOutputWindows ({master.getNativeView(), preview.getNativeView()});
        if (started)
        {
            core.start();
            started = pumpUntil ([this] { return core.isRunning(); }, 60.0);
        }
    }

    ~SlotBenchWorld()
    {
        core.stop();
        core.setSyncClock (nullptr);
        for (auto* view : {&master, &preview})
        {
            view->removeHeavyWeightListener (&core);
            view->setResizeLocker (nullptr);
        }
    }

    /** Whether the render thread runs. */
    bool ok() const { return started && core.isRunning(); }

    /** Runs the message loop until the condition holds; false when the seconds passed first. */
    static bool pumpUntil (const std::function<bool()>& condition, double seconds)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }
        return true;
    }

    /** Runs the job on the render thread in every pass until it answers false; false when the seconds
        passed first or the thread ended. */
    bool eachPass (std::function<bool (video::SamplerCoreRenderTree&)> newJob, double seconds = 60.0)
    {
        {
            const std::lock_guard<std::mutex> hold (jobMutex);
            finished = false;
            job = std::move (newJob);
        }
        const bool done = pumpUntil ([this] { return finished.load() || !core.isThreadRunning(); }, seconds);
        const std::lock_guard<std::mutex> hold (jobMutex);
        job = nullptr;
        return done && finished.load();
    }

    /** Runs the job once in a pass on the render thread. */
    bool once (std::function<void (video::SamplerCoreRenderTree&)> oneJob)
    {
        return eachPass (
            [&oneJob] (video::SamplerCoreRenderTree& tree)
            {
                oneJob (tree);
                return false;
            });
    }

    juce::ScopedJuceInitialiser_GUI gui;
    video::Core core{64};
    video_testing::PadClock clock;

private:
    struct ShownWindow final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    };

    void serve (video::SamplerCoreRenderTree& tree)
    {
        const std::lock_guard<std::mutex> hold (jobMutex);
        if (job && !job (tree))
        {
            job = nullptr;
            finished = true;
        }
    }

    ShownWindow window;
    vice::HeavyWeightWindowComponent master, preview;
    bool started = false;
    std::mutex jobMutex;
    std::function<bool (video::SamplerCoreRenderTree&)> job;
    std::atomic<bool> finished{false};
};

} // namespace video_bench
