// Costs of keeping a heavy-weight component's native child window in place: one bounds update with the
// lock free (frame computation and the X round trips), the main thread's wait for the lock while a render
// thread holds it 16 ms per frame (reported as wall time per update), and telling 100 listeners of a move.

#include "foundation/vice/HeavyWeightWindowComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace heavy_weight_bench
{
struct Locker final : vice::HeavyWeightWindowComponentResizeLocker
{
    bool isReadyForResize() override { return true; }
};

struct Quiet final : vice::HeavyWeightListener
{
    void heavyWeightBoundsChanged (void*, int x, int, int, int) override { benchmark::DoNotOptimize (x); }
    void heavyWeightVisibilityChanged (void*, bool) override {}
};

// Without a window manager some of JUCE's window properties name no atom; the server's complaint must not
// end the benchmark (the application ignores X errors the same way).
void ignoreXErrors()
{
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
        if (auto set = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

struct Scene
{
    Scene()
    {
        ignoreXErrors();
        window.setBounds (0, 0, 400, 300);
        window.addToDesktop (0);
        window.setVisible (true);
        window.addAndMakeVisible (surface);
        surface.setBounds (10, 10, 200, 100);
        surface.setResizeLocker (&locker);
        surface.createNativeView();
    }
    ~Scene() { surface.setResizeLocker (nullptr); }

    juce::Component window;
    vice::HeavyWeightWindowComponent surface;
    Locker locker;
};
} // namespace heavy_weight_bench

static void BM_UpdateNativeBoundsLockFree (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    heavy_weight_bench::Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize (scene.surface.updateNativeBounds());
}
BENCHMARK (BM_UpdateNativeBoundsLockFree);

static void BM_UpdateNativeBoundsWhileRendering16msFrames (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    heavy_weight_bench::Scene scene;
    std::atomic<bool> stop{false};
    std::thread renderer (
        [&]
        {
            while (!stop)
            {
                {
                    const juce::ScopedLock frame (scene.locker.getResizeMutex());
                    std::this_thread::sleep_for (std::chrono::milliseconds (16));
                }
                std::this_thread::yield();
            }
        });

    for (auto _ : state)
        benchmark::DoNotOptimize (scene.surface.updateNativeBounds());

    stop = true;
    renderer.join();
}
BENCHMARK (BM_UpdateNativeBoundsWhileRendering16msFrames)->UseRealTime()->Iterations (60);

static void BM_MoveToldTo100Listeners (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    heavy_weight_bench::Scene scene;
    std::vector<heavy_weight_bench::Quiet> listeners (100);
    for (auto& listener : listeners)
        scene.surface.addHeavyWeightListener (&listener);
    for (auto _ : state)
        scene.surface.moved();
    for (auto& listener : listeners)
        scene.surface.removeHeavyWeightListener (&listener);
}
BENCHMARK (BM_MoveToldTo100Listeners);
