// The built-in skin: looking up every resource name, reading every drawing of the skin with a new source and
// with one kept, and the whole skin loaded by a layout manager up to the body's first paint.

#include "application/BuiltInSkin.h"
#include "application/SkinResources.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"
#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tree/LayoutComponent.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
std::vector<juce::String> everyName()
{
    std::vector<juce::String> names;
    const auto* listed = torvane_program::getSkinResourceNames();

    for (int i = 0; i < torvane_program::getNumSkinResources(); ++i)
        names.emplace_back (listed[i]);

    return names;
}

void BM_LookUpEveryName (benchmark::State& state)
{
    const auto names = everyName();

    for (auto _ : state)
    {
        for (auto& name : names)
        {
            int size = 0;
            benchmark::DoNotOptimize (torvane_program::getSkinResource (name, size));
        }
    }

    state.SetItemsProcessed (state.iterations() * (int64_t)names.size());
}
BENCHMARK (BM_LookUpEveryName);

// Arg 0: a new source for every pass (its manifest read again), as after a skin switch; 1: one source kept.
void BM_ReadEveryDrawing (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    std::vector<juce::String> drawings;

    for (auto& name : everyName())
        if (name.endsWith (".svg"))
            drawings.push_back (name.replaceCharacter ('\\', '/'));

    auto kept = torvane_program::createBuiltInSkinSource();

    for (auto _ : state)
    {
        auto fresh = state.range (0) == 0 ? torvane_program::createBuiltInSkinSource() : nullptr;
        auto& source = fresh != nullptr ? *fresh : *kept;

        for (auto& name : drawings)
            benchmark::DoNotOptimize (source.readDrawable (name));
    }

    state.SetItemsProcessed (state.iterations() * (int64_t)drawings.size());
}
BENCHMARK (BM_ReadEveryDrawing)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// Argument 1: with the skin's scripts, run by the script layer as at a start (it waits until they ran).
void BM_LoadSkinToFirstPaint (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const bool scripts = state.range (0) != 0;
    skin_testing::TemporarySkinSettings settings;

    for (auto _ : state)
    {
        juce::Component host;
        host.setSize (800, 500);
        auto source = torvane_program::createBuiltInSkinSource();
        maquillage::LayoutManager manager;
        torvane_program::registerBuiltInSkinWidgetTypes (manager.getComponentFactory());
        manager.initialise (&host, settings.manager.get(),
                            skin_testing::SkinSettingsProvider::kInternalSettingsId,
                            skin_testing::SkinSettingsProvider::kDataSourcesSettingsId, false, scripts);
        manager.loadSkin (source.get(), -1, true, scripts, true, nullptr);

        if (auto* actions = scripts ? manager.getGuiActionManager() : nullptr)
            actions->waitUntilIdle (60000);

        if (auto* body = manager.getBodyComponent())
            benchmark::DoNotOptimize (body->createComponentSnapshot (body->getLocalBounds()));

        state.PauseTiming();
        manager.clear (true, true, true, true);
        state.ResumeTiming();
    }
}
BENCHMARK (BM_LoadSkinToFirstPaint)
    ->Arg (0)
    ->Arg (1)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
} // namespace
