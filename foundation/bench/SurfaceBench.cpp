// The style walk of a surface 20 plain components below the nearest surface with an own style: the first
// walk attaches a component surface to every plain component on the way, later walks find them.

#include "foundation/lube/CustomSurface.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace surface_bench
{

constexpr int kLevels = 20;

struct StyleChain
{
    StyleChain()
    {
        lube::Style style;
        style.setColour (juce::Colours::red);
        top.setStyle (style);

        juce::Component* parent = &top;
        for (int i = 0; i < kLevels; ++i)
        {
            levels.push_back (std::make_unique<juce::Component>());
            parent->addAndMakeVisible (levels.back().get());
            parent = levels.back().get();
        }
        parent->addAndMakeVisible (leaf);
    }

    ~StyleChain()
    {
        // Deepest first: every component leaves its parent before the parent goes.
        leaf.getParentComponent()->removeChildComponent (&leaf);
        while (!levels.empty())
            levels.pop_back();
    }

    lube::CustomSurface<juce::Component> top;
    std::vector<std::unique_ptr<juce::Component>> levels;
    lube::CustomSurface<juce::Component> leaf;
};

void BM_SurfaceStyleFirstWalk (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto chain = std::make_unique<StyleChain>();
        state.ResumeTiming();

        benchmark::DoNotOptimize (&chain->leaf.getStyle());

        state.PauseTiming();
        chain.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_SurfaceStyleFirstWalk);

void BM_SurfaceStyleLaterWalk (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    StyleChain chain;
    chain.leaf.getStyle();

    for (auto _ : state)
        benchmark::DoNotOptimize (&chain.leaf.getStyle());
}
BENCHMARK (BM_SurfaceStyleLaterWalk);

} // namespace surface_bench
