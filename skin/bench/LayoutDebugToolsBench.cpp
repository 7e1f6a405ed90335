// The skin developer's tools on large inputs: the debug overlay's search for the deepest component under
// the pointer over a 5,000-node tree (one mouse move each), and colouring 1 MB of script text.

#include "skin/tools/DebugOverlayComponent.h"
#include "skin/tools/XmlCodeTokeniser.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace debug_tools_bench
{
/** A body of 50 rows of 100 cells (5,051 components), and the overlay over it. */
struct OverlayOverTree
{
    OverlayOverTree()
    {
        body.setBounds (0, 0, 1000, 900);
        body.setVisible (true);

        for (int r = 0; r < 50; ++r)
        {
            auto& row = *rows.emplace_back (std::make_unique<juce::Component>());
            row.setBounds (0, r * 16, 1000, 16);
            body.addAndMakeVisible (row);

            for (int c = 0; c < 100; ++c)
            {
                auto& cell = *cells.emplace_back (std::make_unique<juce::Component>());
                cell.setBounds (c * 10, 0, 9, 16);
                row.addAndMakeVisible (cell);
            }
        }

        overlay.setBounds (body.getLocalBounds());
        overlay.setTarget (&body);
    }

    juce::MouseEvent moveAt (float x, float y)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {x, y}, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &overlay,
                                 &overlay, now, {x, y}, now, 0, false);
    }

    juce::Component body;
    std::vector<std::unique_ptr<juce::Component>> rows, cells;
    maquillage::DebugOverlayComponent overlay{nullptr};
};

// Arg 0: a cell deep in the first row (every row before it is passed over), 1: a gap in a row, 2: below the
// rows (every row is tried).
void BM_OverlayMouseMove (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    OverlayOverTree tree;
    const float points[][2] = {{5.0f, 5.0f}, {9.5f, 400.0f}, {500.0f, 850.0f}};
    const auto event = tree.moveAt (points[state.range (0)][0], points[state.range (0)][1]);

    for (auto _ : state)
    {
        tree.overlay.mouseMove (event);
        benchmark::DoNotOptimize (tree.overlay.getHighlight());
    }

    if (tree.overlay.getHighlight().isEmpty())
        state.SkipWithError ("nothing was found under the pointer");
}
BENCHMARK (BM_OverlayMouseMove)->Arg (0)->Arg (1)->Arg (2);

void BM_TokeniseOneMegabyteOfScript (benchmark::State& state)
{
    const juce::String line ("var pads = [0x1F, 017, 1.5e3f]; if (pads.length >= 3) { run(\"a\\\"b\", -5); } "
                             "// note\n");
    juce::String text;

    while (text.length() < 1024 * 1024)
        text += line;

    juce::CodeDocument document;
    document.replaceAllContent (text);
    maquillage::XmlCodeTokeniser tokeniser;

    for (auto _ : state)
    {
        juce::CodeDocument::Iterator source (document);
        int tokens = 0;

        while (!source.isEOF())
        {
            tokeniser.readNextToken (source);
            ++tokens;
        }

        benchmark::DoNotOptimize (tokens);
    }

    state.SetBytesProcessed ((int64_t)state.iterations() * text.length());
}
BENCHMARK (BM_TokeniseOneMegabyteOfScript)->Unit (benchmark::kMillisecond);
} // namespace debug_tools_bench
