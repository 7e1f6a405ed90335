// The program's start and the controller bindings kept from run to run: createEditor with the real skin up
// to the first start message handled; saving the eight MIDI slots when the set-up's change trigger fires;
// restoring eight stored slots at start-up.

#include "application/tests/support/BindingsWorld.h"

#include "library/tests/support/LibraryTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace program_start_bench
{

using Clock = std::chrono::steady_clock;

/** The product with the real editor, its folders in a test's folder, noting when createEditor began and
    when its start message was handled. */
class TimedProgram final : public SelkirtProgram
{
public:
    // The base class is constructed before folder is, so the two folder overrides give a usable
    // path only once this constructor's initialiser list has run.
    explicit TimedProgram (const juce::File& root)
        : SelkirtProgram ({1, 4, 10, "Release"}, "com.halvorn.selkirt-pro", "", true), folder (root)
    {
    }

    juce::File getSettingsFolder() override { return folder.getChildFile ("settings"); }
    juce::File getUserDataFolder() override { return folder.getChildFile ("data"); }
    juce::Component* createAboutWindow() override { return nullptr; }
    juce::String getUpdateApplicationId() override { return {}; }
    const ProductFeatures& getFeatures() const override { return features; }

    juce::Component* createEditor (vice::KioskController* kiosk, juce::DocumentWindow* window) override
    {
        // Taken before the base call, so all the work of building the editor falls inside the
        // measured interval.
        createdAt = Clock::now();
        return SelkirtProgram::createEditor (kiosk, window);
    }

    void programStarted (const vice::MessageListener::Message& message) override
    {
        // Taken before the base handler runs, so the handler's own work is not part of the
        // measured time.
        startedAt = Clock::now();
        SelkirtProgram::programStarted (message);
    }

    juce::File folder;
    ProductFeatures features; // the audio edition: no video engine
    Clock::time_point createdAt;
    // Empty until the start message arrives; the benchmark's wait polls exactly this.
    std::optional<Clock::time_point> startedAt;
};

// Sorts the caller's samples in place and needs at least one. The p99 index is size * 99 / 100 in
// whole numbers: 1000 samples give index 990 and 200 give 198, while 5 give 4, the last one, so
// there p99 and worst are the same value.
void reportPercentiles (benchmark::State& state, std::vector<double>& times, const char* unit)
{
    std::sort (times.begin(), times.end());
    state.counters[juce::String ("p99_" + juce::String (unit)).toStdString()] =
        times[(times.size() * 99) / 100];
    state.counters[juce::String ("worst_" + juce::String (unit)).toStdString()] = times.back();
}

void BM_CreateEditorToTheFirstStartEvent (benchmark::State& state)
{
    testing_support::prepareDisplayWithoutWindowManager();
    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<double> times;

    for (auto _ : state)
    {
        // Both folders are made anew in every iteration, so no start finds what an earlier one
        // wrote. Locals go in reverse order: the running program ends first and its folders are
        // removed last. None of this is inside the manual time.
        testing_support::TempDirectory folder;
        library_testing::LibraryFolder library;
        TimedProgram program (folder.getFolder());
        windows_test_support::RunningProgram running (program);
        testing_support::waitUntil ([&program] { return program.startedAt.has_value(); });

        // If the wait ended without a start message, the present moment stands in, so the sample
        // is then the time spent waiting.
        const auto seconds =
            std::chrono::duration<double> (program.startedAt.value_or (Clock::now()) - program.createdAt)
                .count();
        state.SetIterationTime (seconds);
        times.push_back (seconds * 1.0e3);
    }

    reportPercentiles (state, times, "ms");
}
BENCHMARK (BM_CreateEditorToTheFirstStartEvent)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);

/** The bindings' world with eight bound MIDI mappings, restored. */
struct EightMappings
{
    // The restore comes first and the mappings are added on top of it. The modulo reuses
    // controllers when there are fewer than eight: with three, the devices get 0, 1, 2, 0, 1, 2,
    // 0, 1. The list must hold at least one, since the count is the divisor.
    EightMappings()
    {
        torvane_engine::restoreMidiMappings();
        auto* list = midi::MidiControllerList::getInstance();
        for (int i = 0; i < 8; ++i)
            world.add ("Device " + juce::String (i),
                       list->getController (i % list->getNumControllers (true)));
    }

    // A member only so that its initialiser runs in declaration order: the display is prepared
    // before gui starts JUCE and before world is built. Moving it below them would reverse that.
    const bool displayPrepared = []
    {
        testing_support::prepareDisplayWithoutWindowManager();
        return true;
    }();
    juce::ScopedJuceInitialiser_GUI gui;
    windows_test_support::BindingsWorld world;
};

void BM_SavingTheEightSlotsOnTheChangeTrigger (benchmark::State& state)
{
    EightMappings eight;
    std::vector<double> times;

    for (auto _ : state)
    {
        const auto started = Clock::now();
        // Only what is done before trigger() returns is timed; anything it left to a later message
        // would not show in the figure.
        windows_test_support::BindingsWorld::setUp().getChangeTrigger()->trigger();
        const auto seconds = std::chrono::duration<double> (Clock::now() - started).count();
        state.SetIterationTime (seconds);
        times.push_back (seconds * 1.0e6);
    }

    reportPercentiles (state, times, "us");
}
BENCHMARK (BM_SavingTheEightSlotsOnTheChangeTrigger)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (1000);

void BM_RestoringEightSlotsAtStart (benchmark::State& state)
{
    EightMappings eight;
    windows_test_support::BindingsWorld::setUp().getChangeTrigger()->trigger(); // the eight slots are stored
    std::vector<double> times;

    for (auto _ : state)
    {
        const auto started = Clock::now();
        // Nothing clears the mappings between iterations, so each restore after the first runs
        // over the result of the one before.
        torvane_engine::restoreMidiMappings();
        const auto seconds = std::chrono::duration<double> (Clock::now() - started).count();
        state.SetIterationTime (seconds);
        times.push_back (seconds * 1.0e3);
    }

    reportPercentiles (state, times, "ms");
}
BENCHMARK (BM_RestoringEightSlotsAtStart)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);

} // namespace program_start_bench
