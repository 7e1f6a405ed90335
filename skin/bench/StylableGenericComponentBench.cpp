// The block shown from a control: a Real value set and the block painted, for 1,000 blocks.

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/StylableGenericComponent.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace block_bench
{

// Sets a new number on each block and paints it straight away, so one iteration is a full refresh
// of 1,000 blocks. The blocks share one style and one XML element, and they are created before the
// timed loop. They are painted on top of one another into the same small image, which keeps the
// memory for pixels constant whatever the number of blocks.
void BM_RealValueAndPaintFor1000Blocks (benchmark::State& state)
{
    constexpr int kBlocks = 1000;
    const skin_bench::BenchGui gui;

    maquillage::LayoutComponentStyle style;
    for (const auto& [name, value] : {std::pair<const char*, const char*> ("background-color", "ff202830"),
                                      {"color", "ffe0e0e0"},
                                      {"font-height", "12"},
                                      {"border-left", "1"},
                                      {"border-color", "ff808080"}})
        style.setProperty (name, value);

    // Shared by the blocks and declared before them, so it is still alive when they are destroyed.
    auto element = std::make_unique<juce::XmlElement> ("block");
    auto* unit = element->createNewChildElement ("param");
    unit->setAttribute ("name", "unit");
    // The leading space is part of the unit's text.
    unit->setAttribute ("value", " BPM");

    std::vector<std::unique_ptr<maquillage::StylableGenericComponent>> blocks;
    for (int i = 0; i < kBlocks; ++i)
    {
        blocks.push_back (std::make_unique<maquillage::StylableGenericComponent>());
        blocks.back()->initialise (style, {}, nullptr, nullptr, element.get());
        blocks.back()->setBounds (0, 0, 80, 20);
    }

    juce::Image canvas (juce::Image::ARGB, 80, 20, true);
    juce::Graphics g (canvas);
    double tempo = 120.0;
    for (auto _ : state)
    {
        for (auto& block : blocks)
        {
            // Advancing before each call gives neighbours different values: 120.01, 120.02 and so
            // on. After 1,000 blocks the tempo has risen by 10, so a block never receives the
            // value it had in the previous iteration.
            tempo += 0.01;
            block->setControlValue ({}, control::ControlValue (control::ControlValue::realTag, tempo));
            block->paintEntireComponent (g, false);
        }
        // Reading one pixel gives the painted image a use that the compiler must respect.
        benchmark::DoNotOptimize (canvas.getPixelAt (40, 10));
    }
    state.SetItemsProcessed (state.iterations() * kBlocks);
}

} // namespace block_bench

BENCHMARK (block_bench::BM_RealValueAndPaintFor1000Blocks)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
