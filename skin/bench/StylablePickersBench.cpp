// The file icons and the image colour picker under load: icons for 1,000 paths of 20 types, the first
// time and once kept, and one pick (a snapshot and its pixel) on a 400 by 300 picture per drag event.

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/DesktopFileIcons.h"
#include "skin/widgets/StylableColorPickerComponents.h"

#include "skin/tests/support/WidgetSkins.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

namespace pickers_bench
{

/** 1,000 paths of 20 extensions under one folder (they need not exist: the type is read from the name). */
juce::Array<juce::File> benchPaths()
{
    // The last entry is an extension no common type uses, so the lookups also cover a name with an
    // unknown type.
    const char* extensions[] = {"wav", "mp3",  "aiff", "flac", "ogg",  "mp4", "mov", "png",  "jpg",  "txt",
                                "xml", "json", "zip",  "pdf",  "html", "svg", "mid", "tvnl", "tvnv", "zzqx"};
    juce::Array<juce::File> paths;
    const juce::File folder ("/tmp/selkirt-bench-icons");
    // The index modulo 20 walks round the extensions, so each type gets 50 paths: item0, item20
    // and item40 are all wav files under different names.
    for (int i = 0; i < 1000; ++i)
        paths.add (folder.getChildFile ("item" + juce::String (i) + "." + extensions[i % 20]));
    return paths;
}

// Clearing the cache is inside the timed loop, so its cost is part of each iteration, and no icon
// found in one iteration helps the next. Within an iteration, the later paths of a type can still
// profit from the first one.
void BM_IconLookupsOf1000PathsCold (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const auto paths = benchPaths();
    for (auto _ : state)
    {
        maquillage::DesktopFileIcons::clearCache();
        for (const auto& path : paths)
            benchmark::DoNotOptimize (maquillage::DesktopFileIcons::iconFor (path, 32).getWidth());
    }
    // Counts one item per path, so the reported rate is in lookups (1,000 per iteration) and not
    // in whole rounds.
    state.SetItemsProcessed (state.iterations() * paths.size());
}

void BM_IconLookupsOf1000PathsKept (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const auto paths = benchPaths();
    // This untimed round fills the cache with the same paths and the same size, 32, that the timed
    // loop asks for. Without it the first iteration would include the cold lookups.
    for (const auto& path : paths)
        maquillage::DesktopFileIcons::iconFor (path, 32);
    for (auto _ : state)
        for (const auto& path : paths)
            benchmark::DoNotOptimize (maquillage::DesktopFileIcons::iconFor (path, 32).getWidth());
    state.SetItemsProcessed (state.iterations() * paths.size());
}

// The picker receives a raw pointer to the image source, so the source is declared first and, by
// reverse destruction, outlives it.
void BM_OnePickPerDragEvent (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    skin_testing::ColourImageSkinSource source;
    source.addImage ("picture.png", 400, 300, juce::Colours::orange);
    maquillage::LayoutComponentStyle style;
    style.setProperty ("background-image", "picture.png");
    maquillage::StylableImageColorPickerComponent picker;
    picker.initialise (style, {}, &source, nullptr, nullptr);
    // The picker has the size of the picture, 400 by 300, so the positions generated below cover
    // the same range as the picture's pixels.
    picker.setBounds (0, 0, 400, 300);
    int step = 0;
    for (auto _ : state)
    {
        // Moves the pointer by 7 and 3 pixels per event and wraps inside the bounds: step 58 gives
        // 406 % 400 = 6 and 174. The pair repeats after 400 steps, so successive events never ask
        // for the same pixel.
        const juce::Point<float> at (static_cast<float> ((step * 7) % 400),
                                     static_cast<float> ((step * 3) % 300));
        picker.mouseDrag (skin_testing::mouseEventAt (picker, at));
        // Reading the value as a string is part of the timed work, and keeps the result of the
        // pick in use.
        benchmark::DoNotOptimize (picker.getControlValue().getString());
        ++step;
    }
}

} // namespace pickers_bench

// The two added statistics are computed across the ten repetitions' results, not across single
// iterations.
BENCHMARK (pickers_bench::BM_IconLookupsOf1000PathsCold)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (pickers_bench::BM_IconLookupsOf1000PathsKept)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (pickers_bench::BM_OnePickPerDragEvent)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
