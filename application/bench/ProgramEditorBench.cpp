// The program editor: its construction with the Session and the built-in skin up to the body's first paint,
// its destruction, and a command met on a worker thread up to its handling on the message thread.

#include "application/ProgramEditor.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "library/tests/support/LibraryTestSupport.h"

#include "control/ControlCenter.h"
#include "settings/SettingsFile.h"

#include "foundation/tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

/** A temporary library and settings with a control centre, as the program gives them to the editor. */
struct EditorWorld
{
    EditorWorld()
    {
        torvane_engine::TorvaneSettingsProvider provider (features, folder.getFolder());
        settings.addProvider (provider);
        parent.setSize (1024, 640);
    }

    // The editor receives plain pointers to this world's parent and settings, so each benchmark
    // declares the world first and the editor is destroyed before it.
    std::unique_ptr<torvane_program::ProgramEditor>
    make (torvane_program::ProgramEditor::ProgramParts parts = {})
    {
        return std::make_unique<torvane_program::ProgramEditor> (&parent, std::move (parts), features,
                                                                 &settings);
    }

    // Declared first so that JUCE is running before the other members are built and until they are
    // gone. The folder must likewise precede the settings, whose initialiser asks it for a file.
    juce::ScopedJuceInitialiser_GUI gui;
    ProductFeatures features;
    testing_support::TempDirectory folder;
    library_testing::LibraryFolder library;
    control::ControlCenter centre;
    settings::SettingsFile settings{juce::PropertySet(), folder.file ("editor.settings")};
    juce::Component parent;
};

void BM_EditorConstructionToFirstPaint (benchmark::State& state)
{
    EditorWorld world;

    for (auto _ : state)
    {
        auto editor = world.make();

        // The snapshot paints the body synchronously, so the first paint falls inside the timed
        // part without waiting for the message loop. Without a body, construction alone is timed.
        if (auto* body = editor->getBodyComponent())
            benchmark::DoNotOptimize (body->createComponentSnapshot (body->getLocalBounds()));

        state.PauseTiming();
        editor->prepareForShutdown();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorConstructionToFirstPaint)->Unit (benchmark::kMillisecond)->Iterations (10);

void BM_EditorDestruction (benchmark::State& state)
{
    EditorWorld world;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto editor = world.make();
        state.ResumeTiming();
        editor->prepareForShutdown();
        editor.reset();
    }
}
BENCHMARK (BM_EditorDestruction)->Unit (benchmark::kMillisecond)->Iterations (10);

// From the worker's perform to the handling of the posted command on the message thread.
void BM_WorkerCommandToHandling (benchmark::State& state)
{
    EditorWorld world;
    // Zero means not handled yet. The factory below captures this by reference, so it is declared
    // before the editor.
    std::atomic<Clock::time_point::rep> handledAt{0};
    torvane_program::ProgramEditor::ProgramParts parts;
    // Stamps the moment the command reaches the factory. The null result means no window is built
    // here.
    parts.createPreferencesWindow = [&]() -> juce::DocumentWindow*
    {
        handledAt.store (Clock::now().time_since_epoch().count());
        return nullptr;
    };
    auto editor = world.make (std::move (parts));
    std::vector<double> times;

    for (auto _ : state)
    {
        // Cleared before the worker starts, or the previous round's stamp would end the wait at
        // once.
        handledAt.store (0);
        // Taken before the thread exists, so its start-up and the join count towards the result.
        const auto postedAt = Clock::now();
        std::thread worker (
            [&]
            {
                juce::ApplicationCommandTarget::InvocationInfo info (
                    torvane_program::ProgramEditor::commandPreferences);
                editor->perform (info);
            });
        // This thread is also the message thread and dispatches nothing while it joins, so perform
        // has to return without waiting for the command's handling.
        worker.join();

        while (handledAt.load() == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        // The end is the factory's own stamp, so the rest of the 1 ms dispatch slice adds nothing.
        const auto handled = Clock::time_point (Clock::duration (handledAt.load()));
        const auto seconds = std::chrono::duration<double> (handled - postedAt).count();
        state.SetIterationTime (seconds);
        times.push_back (seconds * 1.0e6);
    }

    std::sort (times.begin(), times.end());
    // With the 1000 iterations registered below the index is 990, which leaves nine slower samples
    // above it.
    state.counters["p99_us"] = times[(times.size() * 99) / 100];
    state.counters["worst_us"] = times.back();
    editor->prepareForShutdown();
}
BENCHMARK (BM_WorkerCommandToHandling)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (1000);
} // namespace
