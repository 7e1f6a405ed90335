// Costs of the toolkit's image helpers: rectangle consolidation of random lists (10, 100 and 1,000
// rectangles, to judge whether it may run once per frame), and the per-megapixel cost of compositing and
// mask erasing beside JUCE's own `drawImageAt` doing the same composite (1024 × 1024 pixels).

#include "foundation/vice/GraphicsUtilities.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

static void BM_ConsolidateRandomRectangles (benchmark::State& state)
{
    std::mt19937 random (11);
    std::uniform_int_distribution<int> position (0, 1000), size (1, 200);
    std::vector<juce::Rectangle<int>> input;
    for (int i = 0; i < state.range (0); ++i)
        input.push_back ({position (random), position (random), size (random), size (random)});

    for (auto _ : state)
    {
        auto rectangles = input;
        vice::consolidateRectangles (rectangles);
        benchmark::DoNotOptimize (rectangles.data());
    }
}
BENCHMARK (BM_ConsolidateRandomRectangles)->Arg (10)->Arg (100)->Arg (1000);

namespace graphics_bench
{
juce::Image halfTransparent()
{
    juce::Image image (juce::Image::ARGB, 1024, 1024, true);
    image.clear (image.getBounds(), juce::Colour (0x80336699));
    return image;
}
} // namespace graphics_bench

static void BM_CompositeOverPerMegapixel (benchmark::State& state)
{
    auto a = graphics_bench::halfTransparent();
    const auto b = graphics_bench::halfTransparent();
    for (auto _ : state)
        vice::compositeOver (a, b);
}
BENCHMARK (BM_CompositeOverPerMegapixel);

static void BM_EraseWithMaskPerMegapixel (benchmark::State& state)
{
    const auto a = graphics_bench::halfTransparent();
    const auto mask = graphics_bench::halfTransparent();
    juce::Image c (juce::Image::ARGB, 1024, 1024, true);
    for (auto _ : state)
        vice::eraseWithMask (a, mask, c);
}
BENCHMARK (BM_EraseWithMaskPerMegapixel);

static void BM_JuceDrawImageAtPerMegapixel (benchmark::State& state)
{
    auto a = graphics_bench::halfTransparent();
    const auto b = graphics_bench::halfTransparent();
    for (auto _ : state)
    {
        juce::Graphics g (a);
        g.drawImageAt (b, 0, 0);
    }
}
BENCHMARK (BM_JuceDrawImageAtPerMegapixel);
