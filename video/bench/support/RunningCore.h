#pragma once

#include "video/Core.h"

#include "foundation/vice/NativeChildWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace video_bench
{

/** A started render core of 64 slots drawing into viewCount mapped X windows side by side, with the pass
    hook given. Message thread. */
struct RunningCore
{
    explicit RunningCore (int viewCount, std::function<void (video::SamplerCoreRenderTree&)> passHook = {})
    {
        if (passHook)
            core.getRenderTree().setPassHook (std::move (passHook));
        std::vector<void*> views;
        for (int i = 0; i < viewCount; ++i)
        {
            const auto window = vice::NativeChildWindow::create ({i * 650, 0, 640, 360});
            vice::NativeChildWindow::setMapped (window, true);
            windows.push_back (window);
            views.push_back (reinterpret_cast<void*> (static_cast<uintptr_t> (window)));
        }
        if (!views.empty())
            core.setOutputWindows (views);
        core.start();
        // Without a message loop the window timer never fires: the output is declared ready here.
        while (!core.isInFrameLoop() && core.isThreadRunning())
            juce::Thread::sleep (5);
        core.outputReady();
        while (core.getLoopPasses() == 0 && core.isThreadRunning())
            juce::Thread::sleep (5);
    }

    ~RunningCore()
    {
        core.stop();
        for (const auto window : windows)
            vice::NativeChildWindow::destroy (window);
    }

    /** Whether the render thread runs. */
    bool ok() const { return core.isRunning(); }

    juce::ScopedJuceInitialiser_GUI gui;
    video::Core core{64};
    std::vector<uint64_t> windows;
};

} // namespace video_bench
