// The preferences window opened until its first paint (made, put on the desktop, shown and drawn into an
// image), and a page switch: to a page shown for the first time (made by its group) and back to a page the
// panel keeps.

#include "application/PreferencesWindow.h"
#include "application/SettingsPages.h"

#include "foundation/bench/support/RunStatistics.h"
#include "foundation/tests/support/TestSupport.h"
#include "settings/SettingsFile.h"
#include "sharing/RemoteSettings.h"

#include <benchmark/benchmark.h>

namespace
{

using bench_support::percentile99;
using bench_support::worst;
using torvane_program::PreferencesWindow;

/** The product's settings with every page registered, in a temporary file. */
struct BenchSettings
{
    BenchSettings()
    {
        ProductFeatures features;
        features.selkirt = true;
        torvane_program::registerSettingsPages (settings, 0, features, folder.getFolder());
    }

    ~BenchSettings() { remote_media::RemoteSettings::shutdown(); }

    const bool displayPrepared = []
    {
        testing_support::prepareDisplayWithoutWindowManager();
        return true;
    }();
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::TempDirectory folder;
    settings::SettingsFile settings{juce::PropertySet(), folder.file ("bench.settings")};
};

void paintOnce (juce::Component& component)
{
    benchmark::DoNotOptimize (component.createComponentSnapshot (component.getLocalBounds()));
}

void BM_OpenPreferencesToFirstPaint (benchmark::State& state)
{
    BenchSettings bench;
    for (auto _ : state)
    {
        PreferencesWindow::forgetLastBoundsAndPage();
        PreferencesWindow window (bench.settings);
        window.setVisible (true);
        paintOnce (window);
    }
}

void BM_PageSwitch (benchmark::State& state)
{
    const bool kept = state.range (0) != 0;
    BenchSettings bench;
    for (auto _ : state)
    {
        state.PauseTiming();
        PreferencesWindow::forgetLastBoundsAndPage();
        auto window = std::make_unique<PreferencesWindow> (bench.settings);
        window->setVisible (true);
        if (kept)
        {
            window->showPage ("Autopilot");
            window->showPage ("General");
        }
        state.ResumeTiming();

        window->showPage ("Autopilot");
        paintOnce (*window);

        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetLabel (kept ? "kept page" : "first showing");
}

} // namespace

namespace
{
/** Twenty openings or switches a run, ten runs, each reported in milliseconds with its p99 and worst. */
void timedInMilliseconds (benchmark::internal::Benchmark* b)
{
    b->Iterations (20)
        ->Repetitions (10)
        ->UseRealTime()
        ->Unit (benchmark::kMillisecond)
        ->ComputeStatistics ("p99", percentile99)
        ->ComputeStatistics ("worst", worst);
}
} // namespace

BENCHMARK (BM_OpenPreferencesToFirstPaint)->Apply (timedInMilliseconds);
BENCHMARK (BM_PageSwitch)->Arg (0)->Arg (1)->Apply (timedInMilliseconds);
