// Building both sections of the skin parameter panel for a skin of 200 parameters, and painting one
// 300 x 25 colour row.

#include "skin/tests/support/MemorySkinSource.h"

#include "skin/layout/SkinManager.h"
#include "skin/properties/ColourPropertyComponent.h"

#include <benchmark/benchmark.h>

namespace
{
// Fills a property panel from a generated manifest and paints a single colour editor into an
// image. The manifest text passes through a source held in memory to the SkinManager singleton,
// which then adds its presets and parameters to a new panel on each iteration. The paint benchmark
// needs no skin and works on the row's editor directly.
juce::String makePanelBenchManifest()
{
    static const char* const editors[] = {"color", "colorSwatches:FF0000;00FF00;0000FF", "boolean", "button"};
    juce::String parameters;

    // The editors repeat in fours: p0 is a colour, p1 has swatches, p2 is a boolean and p3 a
    // button, 50 of each. The remainder 2 selects the boolean, so that index must stay in step
    // with the array for its default to be true.
    for (int i = 0; i < 200; ++i)
        parameters << "<keyword paramName=\"p" << i << "\" displayName=\"Parameter " << i
                   << "\" defaultParamValue=\"" << (i % 4 == 2 ? "true" : "FF102030")
                   << "\" paramEditorType=\"" << editors[i % 4] << "\"/>";

    for (int i = 0; i < 10; ++i)
        parameters
            << "<preset presetName=\"preset" << i << "\" displayName=\"Preset " << i
            << "\" paramEditorType=\"button\"><keyword paramName=\"p0\" paramValue=\"000000\"/></preset>";

    return "<manifest><name>Bench</name><parameters>" + parameters + "</parameters></manifest>";
}

void BM_BuildParameterPanel (benchmark::State& state)
{
    auto* skins = maquillage::SkinManager::getInstance();
    auto* source = new skin_testing::MemorySkinSource (
        "", std::map<juce::String, juce::String>{{"manifest.xml", makePanelBenchManifest()}});
    skins->setCurrentSkinSource (source, 0);

    for (auto _ : state)
    {
        // Made inside the loop, so that destroying the rows is timed along with building them.
        juce::PropertyPanel panel;
        skins->addPresetButtons (panel);
        skins->addParameterProperties (panel);
        benchmark::DoNotOptimize (panel.getSectionNames());
    }

    // 200 parameters and 10 presets; change this number together with the loops of the manifest.
    state.SetItemsProcessed (state.iterations() * 210);
    // The manager is a singleton and outlives this function, so the bench skin is taken out of it
    // again.
    skins->setCurrentSkinSource (nullptr, -1);
}

void BM_PaintColourRow (benchmark::State& state)
{
    maquillage::ColourPropertyComponent row ("Colour", true, "80FF8000", "");
    auto& editor = row.getEditor();
    editor.setSize (300, 25);
    juce::Image image (juce::Image::ARGB, 300, 25, true);

    for (auto _ : state)
    {
        // A new context starts with default colour, font and clip, so nothing carries over from
        // the previous paint.
        juce::Graphics g (image);
        editor.paint (g);
        // Makes the compiler treat the pixels as observed, so that the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (BM_BuildParameterPanel)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PaintColourRow)->Unit (benchmark::kMicrosecond);
