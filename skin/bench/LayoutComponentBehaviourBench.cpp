// Skin nodes in their windows: 500 children added to a scrolled node and moved into its content node, one
// tick of a scroll animation, and the drop highlight painted over a 1920 × 1080 node.

#include "skin/tree/LayoutComponent.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

namespace layout_behaviour_bench
{

// Times three operations of skin nodes without running the message loop: adopting children,
// advancing a scroll animation and painting a drop highlight. Each benchmark builds its node from
// a style made here or from an empty one, brings it into the state to be measured outside the
// timed loop, then repeats the one operation. Nodes are given the address of their style, so the
// styles are locals declared before them.
maquillage::LayoutComponentStyle
styleOf (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    maquillage::LayoutComponentStyle style;

    for (auto& [name, value] : properties)
        style.setProperty (name, value);

    return style;
}

void BM_ChildrenChangedMoving500ChildrenIntoTheContent (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const auto scrolled = styleOf ({{"overflow", "true"}});
    const maquillage::LayoutComponentStyle plain;
    maquillage::LayoutComponent node (new juce::Component(), &scrolled, nullptr, true);
    std::vector<std::unique_ptr<maquillage::LayoutComponent>> children;

    for (int i = 0; i < 500; ++i)
        children.push_back (std::make_unique<maquillage::LayoutComponent> (nullptr, &plain, nullptr, true));

    for (auto _ : state)
    {
        for (auto& child : children)
            node.addChildComponent (child.get());

        // Empties the content node off the clock, so each iteration adds 500 children without a
        // parent. Removing them does not delete them; the vector still owns them.
        state.PauseTiming();
        node.getScrollContent()->removeAllChildren();
        state.ResumeTiming();
    }
}

void BM_OneScrollAnimationTick (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const auto scrolled = styleOf ({{"overflow", "true"}});
    maquillage::LayoutComponent node (new juce::Component(), &scrolled, nullptr, true);
    node.setSize (100, 100);
    // Leaves 99,900 pixels to scroll, so neither target, 0 or 10,000, is cut off at an edge.
    node.getScrollContent()->setSize (100000, 100);
    // An invented clock that advances 16 ms per tick, so no real time has to pass.
    juce::uint32 now = 1000;
    int target = 0;

    // Each tick moves the view by 10 pixels; a finished animation is started again the other way.
    for (auto _ : state)
    {
        // Targets alternate between 10,000 and 0. Covering 10,000 pixels in 16,000 ms takes 1,000
        // ticks of 16 ms, hence 10 pixels each.
        if (!node.isTimerRunning())
            node.setViewportX (target = 10000 - target, 16000, {});

        node.tickScrollAnimation (now += 16);
    }

    benchmark::DoNotOptimize (node.getViewportX());
}

void BM_PaintOverChildrenWithTheHighlightAt1920x1080 (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const maquillage::LayoutComponentStyle plain;
    maquillage::LayoutComponent node (new juce::Component(), &plain, nullptr, true);
    node.setSize (1920, 1080);
    node.createDropHighlightPainters();
    node.setDropHighlightStyle (
        styleOf ({{"background-color", "8000ff00"}, {"border", "4"}, {"border-color", "ffff0000"}}), nullptr);
    // Puts the node in the dragged-over state once, so each paint below includes the highlight.
    node.itemDragEnter ({"item", nullptr, {}});
    juce::Image canvas (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (canvas);

    // The canvas is not cleared between paints; each one draws over the last.
    for (auto _ : state)
        node.paintOverChildren (g);

    benchmark::DoNotOptimize (canvas.getPixelAt (960, 540));
}

} // namespace layout_behaviour_bench

BENCHMARK (layout_behaviour_bench::BM_ChildrenChangedMoving500ChildrenIntoTheContent)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (layout_behaviour_bench::BM_OneScrollAnimationTick)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (layout_behaviour_bench::BM_PaintOverChildrenWithTheHighlightAt1920x1080)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
