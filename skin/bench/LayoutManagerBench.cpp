// Loading and first layout of a 3,000-element skin with 200 style classes, its reload, and the parsing
// share beside xmllint on the same document.

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/SkinSourceFile.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// Times loading, reloading and parsing one large generated skin. The benchmarks share the folder
// that largeLayoutSkin() returns, and the first to ask for it has it written before its own timed
// loop starts. Loading and reloading go through a LayoutManager, which is told of the widget type
// before it meets the skin's tags. The parser and xmllint skip the manager and both work on
// application.xml from the same folder.
class BenchWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "bench-block"; }
};

// The lambda runs once, on the first call; later calls get the same folder back. The body holds
// 100 rows of one parent and 29 children, so 100 * 30 = 3,000 elements.
const juce::File& largeLayoutSkin()
{
    static const juce::File folder = []
    {
        // The current time in the name keeps runs started at different moments in separate
        // folders.
        auto skin =
            juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getChildFile ("selkirt-layout-bench-" + juce::String (juce::Time::currentTimeMillis()));
        skin.createDirectory();
        skin.getChildFile ("manifest.xml").replaceWithText ("<application/>");
        juce::String text ("<application><head><style>\n");

        // Even classes are "auto" wide and odd ones "10%", and each fifth also inherits from c1:
        // c10 is auto and inherits, c15 is 10% and inherits, c7 is 10% and does not.
        for (int c = 0; c < 200; ++c)
            text << "  <c" << c << " xPositionning=\"left\" width=\"" << (c % 2 == 0 ? "auto" : "10%")
                 << "\" height=\"20\" margin-left=\"1\"" << (c % 5 == 0 ? " inherit-from=\"c1\"" : "")
                 << "/>\n";

        text << "</style></head><body class=\"c1\" width=\"1600\" height=\"1000\">\n";

        for (int row = 0; row < 100; ++row)
        {
            text << "  <bench-block id=\"row" << row << "\" class=\"c" << (row % 200) << "\">\n";

            for (int k = 0; k < 29; ++k)
                text << "    <bench-block id=\"r" << row << "k" << k << "\" class=\"c" << ((row + k) % 200)
                     << "\"/>\n";

            text << "  </bench-block>\n";
        }

        text << "</body></application>\n";
        skin.getChildFile ("application.xml").replaceWithText (text);
        return skin;
    }();
    return folder;
}

void registerBenchWidgets (maquillage::LayoutManager& manager)
{
    // The name must match the tag written into the skin text, and it is the one BenchWidget
    // reports.
    manager.getComponentFactory().registerWidgetType ("bench-block",
                                                      [] { return std::make_unique<BenchWidget>(); });
}

void BM_LoadSkin (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    maquillage::SkinSourceFile source (largeLayoutSkin().getFullPathName(), -1);

    for (auto _ : state)
    {
        maquillage::LayoutManager manager;
        registerBenchWidgets (manager);
        benchmark::DoNotOptimize (manager.loadSkin (&source, -1, true, true, true, nullptr));
        // Clearing the tree is left out of the time. The manager's construction, the registration
        // and the manager's destruction after the resume still count.
        state.PauseTiming();
        manager.clear (true, true, true, false);
        state.ResumeTiming();
    }
}

void BM_ReloadSkin (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    maquillage::SkinSourceFile source (largeLayoutSkin().getFullPathName(), -1);
    maquillage::LayoutManager manager;
    registerBenchWidgets (manager);
    // The first load stays outside the loop, so each iteration reloads a tree that is already
    // built.
    manager.loadSkin (&source, -1, true, true, true, nullptr);

    for (auto _ : state)
        benchmark::DoNotOptimize (manager.reload (true, true, true, -1, true));
}

void BM_ParseApplicationDocument (benchmark::State& state)
{
    // The file is read before the loop, so only the parsing of a string in memory is timed.
    const auto text = largeLayoutSkin().getChildFile ("application.xml").loadFileAsString();

    for (auto _ : state)
    {
        juce::String error;
        benchmark::DoNotOptimize (maquillage::SkinDocumentParser::parse (text, error));
    }
}

void BM_XmllintApplicationDocument (benchmark::State& state)
{
    // The quotes keep a path with spaces together as one shell argument. The measured time
    // includes starting the shell and the process, not only the parsing.
    const auto command =
        "xmllint --noout '" + largeLayoutSkin().getChildFile ("application.xml").getFullPathName() + "'";

    for (auto _ : state)
        benchmark::DoNotOptimize (std::system (command.toRawUTF8()));
}
} // namespace

BENCHMARK (BM_LoadSkin)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReloadSkin)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ParseApplicationDocument)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_XmllintApplicationDocument)->Unit (benchmark::kMillisecond);
