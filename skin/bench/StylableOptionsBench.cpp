// Widgets fed by data sources under load: a menu of 500 options with vector icons built and shown, the
// options rebuilt from a 1,000-item source, and a canvas of 10,000 items painted.

#include "datasources/DataSource.h"
#include "skin/layout/SkinSource.h"
#include "skin/widgets/StylableCanvasComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include "skin/bench/support/BenchGui.h"

#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

namespace options_bench
{

// Returns a small vector icon for any path.
class IconSkinSource final : public maquillage::SkinSource
{
public:
    // The class keeps no state, and its results do not depend on the path asked for.
    IconSkinSource() : maquillage::SkinSource ("", -1) {}

    juce::StringArray getFileList() const override { return {}; }
    juce::String readText (const juce::String&) override { return {}; }
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String&) override { return nullptr; }
    juce::Image readImage (const juce::String&) override { return {}; }

    // Each call builds a new drawable and passes ownership to the caller, so nothing is shared
    // between options at this level.
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String&) override
    {
        auto dot = std::make_unique<juce::DrawablePath>();
        juce::Path circle;
        circle.addEllipse (0.0f, 0.0f, 10.0f, 10.0f);
        dot->setPath (circle);
        dot->setFill (juce::Colours::orange);
        return dot;
    }
};

void BM_BuildAndShowAMenuOf500OptionsWithIcons (benchmark::State& state)
{
    constexpr int kOptions = 500;
    const skin_bench::BenchGui gui;
    // Comes before the button, which keeps working with it through the pointer given to
    // initialise, and so is destroyed after it.
    IconSkinSource source;
    maquillage::StylableImageButtonComponent button;
    button.initialise ({}, "Choose", &source, nullptr, nullptr);
    button.setBounds (100, 100, 120, 20);
    // The button gets a window of its own and is made visible before its menu is asked for, as no
    // parent component exists to show it.
    button.addToDesktop (0);
    button.setVisible (true);
    // Item ids start at 1 because a JUCE popup menu reports 0 when nothing was chosen.
    for (int i = 1; i <= kOptions; ++i)
        button.addOption ("Option " + juce::String (i), i, 0, -1, -1, "icon.svg", {}, {}, "true", false);

    for (auto _ : state)
    {
        // One iteration is a whole cycle: the menu is opened, messages run for a millisecond so
        // that it can appear, and it is dismissed. Closing is thus part of the time.
        button.showPopup();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        juce::PopupMenu::dismissAllActiveMenus();
        // Dismissal is completed through the message loop. Waiting for it here makes sure that the
        // next iteration does not begin with a menu still showing.
        while (button.isMenuShowing())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    state.SetItemsProcessed (state.iterations() * kOptions);
}

void BM_RebuildFromA1000ItemSource (benchmark::State& state)
{
    constexpr int kItems = 1000;
    const skin_bench::BenchGui gui;
    maquillage::DataSource source ("data://bench", 0, 0);
    for (int i = 0; i < kItems; ++i)
    {
        juce::PropertySet item;
        // Each tenth item goes without the ### prefix: Item 0, ###Item 1, up to ###Item 9, then
        // Item 10. That makes 100 plain and 900 prefixed texts.
        item.setValue ("default", (i % 10 == 0 ? "" : "###") + juce::String ("Item ") + juce::String (i));
        source.addItem (item, false);
    }
    maquillage::StylableImageButtonComponent button;
    button.initialise ({}, "Choose", nullptr, nullptr, nullptr);
    // Attached after the source has been filled, so adding the 1,000 items does not reach the
    // button.
    source.addListener (&button);
    for (auto _ : state)
    {
        // The listener method is called directly, so the rebuild is timed without a change to the
        // source.
        button.dataSourceChanged (&source);
        benchmark::DoNotOptimize (button.getOptions().size());
    }
    // The button is declared after the source and destroyed before it, so it must be detached
    // first or the source would be left with a dangling listener.
    source.removeListener (&button);
    state.SetItemsProcessed (state.iterations() * kItems);
}

void BM_PaintACanvasOf10000Items (benchmark::State& state)
{
    constexpr int kItems = 10000;
    const skin_bench::BenchGui gui;
    maquillage::DataSource source ("data://canvas", 0, 0);
    // The four commands take turns by i % 4, which gives 2,500 items of each.
    const char* commands[] = {"fillRect", "fillEllipse", "drawLine", "drawVerticalLine"};
    for (int i = 0; i < kItems; ++i)
    {
        juce::PropertySet item;
        item.setValue ("default", commands[i % 4]);
        // The remainders keep each 20 by 20 item within the 400 by 300 canvas: the largest x is
        // 379 and ends at 399, the largest y is 279 and ends at 299.
        item.setValue ("bounds", juce::String (i % 380) + "," + juce::String (i % 280) + ",20,20");
        // The multiplication is unsigned and wraps without overflow trouble, which spreads the
        // colours. The OR sets the top byte to ff, so each colour is opaque; item 0 gives
        // ff000000.
        item.setValue ("colour",
                       juce::String::toHexString (0xff000000u | static_cast<unsigned int> (i * 2654435761u)));
        source.addItem (item, false);
    }
    maquillage::StylableCanvasComponent canvas;
    canvas.setBounds (0, 0, 400, 300);
    source.addListener (&canvas);
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    for (auto _ : state)
    {
        // A new context for each paint, while the image itself is reused and painted over.
        juce::Graphics g (image);
        canvas.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    // Detached while the canvas still exists, since it is destroyed before the source.
    source.removeListener (&canvas);
    state.SetItemsProcessed (state.iterations() * kItems);
}

} // namespace options_bench

// Each of the ten repetitions gives one average time, and p99 and worst are chosen among those
// ten.
BENCHMARK (options_bench::BM_BuildAndShowAMenuOf500OptionsWithIcons)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (options_bench::BM_RebuildFromA1000ItemSource)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (options_bench::BM_PaintACanvasOf10000Items)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
