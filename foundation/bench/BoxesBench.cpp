// Costs of the layout boxes and their stretched images: drawing a full-screen sliced image from its
// cache and making the cache again, and laying out a four-level tree of 200 boxes.

#include "foundation/lube/DualBox.h"
#include "foundation/lube/FlatBox.h"
#include "foundation/vice/SlicedImage.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace boxes_bench
{
vice::SlicedImage fullScreenImage()
{
    juce::Image source (juce::Image::ARGB, 64, 64, true);
    source.clear (source.getBounds(), juce::Colours::orange);
    vice::SlicedImage sliced;
    sliced.setImage (source, 32, 32);
    sliced.setTargetSize (1920, 1080);
    return sliced;
}
} // namespace boxes_bench

static void BM_SlicedImageFromCache (benchmark::State& state)
{
    auto sliced = boxes_bench::fullScreenImage();
    juce::Image target (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (target);
    sliced.draw (g, {});
    for (auto _ : state)
        sliced.draw (g, {});
    state.counters["rebuilds"] = sliced.getRebuildCount();
}
BENCHMARK (BM_SlicedImageFromCache)->Unit (benchmark::kMicrosecond);

static void BM_SlicedImageRebuilt (benchmark::State& state)
{
    auto sliced = boxes_bench::fullScreenImage();
    juce::Image target (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (target);
    int x = 0;
    for (auto _ : state)
        sliced.draw (g, {++x & 1, 0});
}
BENCHMARK (BM_SlicedImageRebuilt)->Unit (benchmark::kMicrosecond);

static void BM_BoxTreeLayout (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // 1 root, 4 children, 16 grandchildren and 179 leaves shared among them: 200 boxes on four levels.
    lube::FlatBox root (0.01f);
    std::vector<lube::ComponentBox*> grandchildren;
    for (int i = 0; i < 4; ++i)
    {
        auto* child = new lube::DualBox (0.3f);
        root.addAndMakeVisible (child);
        for (int j = 0; j < 4; ++j)
        {
            grandchildren.push_back (new lube::FlatBox (0.02f));
            child->addAndMakeVisible (grandchildren.back());
        }
    }
    int boxes = 1 + 4 + 16;
    for (size_t k = 0; boxes < 200; ++k, ++boxes)
        grandchildren[k % grandchildren.size()]->addAndMakeVisible (new lube::FlatBox());
    int width = 1000;
    for (auto _ : state)
        root.setSize (width = 2200 - width, 700);
    state.counters["boxes"] = boxes;
}
BENCHMARK (BM_BoxTreeLayout)->Unit (benchmark::kMicrosecond);
