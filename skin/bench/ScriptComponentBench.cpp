// Scripts acting on components: a component object made and read ten times, 10,000 times in one script run
// from the message thread; 1,000 class additions from a script until the message thread has handled them;
// 100 components moved by a script until the last one has landed. Repeated runs report the mean beside
// the 99th percentile and the worst run.

#include "skin/tests/support/MemorySkinSource.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
using bench_support::percentile99;
using bench_support::worst;

// Times scripts that read and change the components of a loaded skin. ScriptedBenchSkin loads a
// small document with scripting on, and each benchmark passes script text to its manager. Reading
// needs only the script's run. Adding classes and moving components also need the message loop, so
// those two dispatch messages until the tree shows the last effect. They measure from the start of
// the script to that point, and must run on the message thread.
struct ScriptedWidget : juce::Component, maquillage::ComponentAdditionalBehaviour
{
    juce::String getTypeName() const override { return "scripted"; }
};

/** A skin of the body's content loaded with scripting on V8 in a host component. Message thread. */
struct ScriptedBenchSkin
{
    // The document defines "box" for the widgets and "marker", a class without properties that
    // serves only as a signal in the class benchmark.
    explicit ScriptedBenchSkin (const juce::String& bodyContent)
        : source ("", {{"manifest.xml", "<application/>"},
                       {"application.xml",
                        "<application><head><style><page width=\"400\" height=\"300\"/>"
                        "<box width=\"20\" height=\"10\"/><marker/></style></head><body class=\"page\">" +
                            bodyContent + "</body></application>"}})
    {
        maquillage::DeveloperConsole::getInstance()->setAutoShow (false);
        // The type must be known before loadSkin() meets the "scripted" tag.
        manager.getComponentFactory().registerWidgetType ("scripted",
                                                          [] { return std::make_unique<ScriptedWidget>(); });
        // The host has the same 400 x 300 size as the "page" class on the body.
        host.setBounds (0, 0, 400, 300);
        manager.initialise (&host, nullptr, -1, -1, false, true);
        manager.loadSkin (&source, -1, true, true, true, nullptr);
        // The constructor returns only after this wait for the action manager to go idle, which
        // the argument bounds, so work from loading is less likely to fall into the timed loop.
        manager.getGuiActionManager()->waitUntilIdle (10000);
    }

    // Clears the tree while the host and the source still exist.
    ~ScriptedBenchSkin() { manager.clear (true, true, true, false); }

    /** Delivers posted messages until the condition holds. */
    static void deliverUntil (const std::function<bool()>& condition)
    {
        // The condition is tested before each slice of dispatching, so one that already holds
        // costs no wait. There is no time limit: the condition must come true through the messages
        // handled here.
        while (!condition())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // The manager is given pointers to the host and the source, so both are declared before it and
    // destroyed after it.
    juce::Component host;
    skin_testing::MemorySkinSource source;
    maquillage::LayoutManager manager;
};

void BM_GetComponentWithTenReads (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    ScriptedBenchSkin skin (R"(<scripted id="n" class="box"/>)");
    // Each round looks the component up again and reads ten properties. The closing "sum" makes
    // the total the script's result, so the reads have a use.
    const juce::String script (
        "var sum = 0; for (var i = 0; i < 10000; ++i) { var c = getComponent('n'); sum += c.x + c.y + "
        "c.width + "
        "c.height + c.marginTop + c.paddingLeft + c.minX + (c.visible ? 1 : 0) + c.borderColor.length + "
        "c.text.length; } sum");

    for (auto _ : state)
        benchmark::DoNotOptimize (skin.manager.executeScript (script, "bench", 0));

    // One item is a lookup together with its ten reads, not a single read.
    state.SetItemsProcessed (state.iterations() * 10000);
}

void BM_AddClassCallsUntilHandled (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    ScriptedBenchSkin skin (R"(<scripted id="n" class="box"/>)");
    auto* node = skin.manager.getComponentsByName ("n").getFirst();

    // 999 restyles with a class the node holds, then one that shows when everything was handled.
    for (auto _ : state)
    {
        // The marker is added last, so seeing it means the 999 calls before it were handled too,
        // provided they are handled in the order they were made.
        skin.manager.executeScript (
            "for (var i = 0; i < 999; ++i) addClass('n', 'box', false); addClass('n', 'marker', false)",
            "bench", 0);
        ScriptedBenchSkin::deliverUntil ([node] { return node->describedStyle.classes.contains ("marker"); });

        state.PauseTiming();
        // Taken straight out of the class list, outside the timed part. If it stayed, the next
        // wait would end at once, before its additions were handled.
        node->describedStyle.classes.removeString ("marker", false);
        state.ResumeTiming();
    }

    // The 999 additions of "box" and the one marker make 1,000 items.
    state.SetItemsProcessed (state.iterations() * 1000);
}

void BM_MoveHundredComponents (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    juce::String body ("<scripted id=\"left\">");

    for (int i = 0; i < 100; ++i)
        body << "<scripted id=\"m" << i << "\" class=\"box\"/>";

    body << "</scripted><scripted id=\"right\"/>";
    ScriptedBenchSkin skin (body);
    auto* left = skin.manager.getComponentsByName ("left").getFirst();
    auto* right = skin.manager.getComponentsByName ("right").getFirst();
    // The script moves m0 to m99 in order, so the arrival of m99 stands for all of them.
    auto* lastMoved = skin.manager.getComponentsByName ("m99").getFirst();
    auto toRight = true;

    for (auto _ : state)
    {
        // The script needs the parent's name, while the check below compares pointers, so both are
        // chosen from the same flag.
        const auto target = toRight ? "right" : "left";
        auto* destination = toRight ? right : left;
        skin.manager.executeScript (juce::String ("for (var i = 0; i < 100; ++i) moveComponent('m' + i, '") +
                                        target + "')",
                                    "bench", 0);
        // The script's return does not end the measurement; the iteration lasts until the last
        // component has its new parent.
        ScriptedBenchSkin::deliverUntil ([lastMoved, destination]
                                         { return lastMoved->getParentComponent() == destination; });
        // The components now sit under the other parent, so the next iteration moves them back.
        toRight = !toRight;
    }

    state.SetItemsProcessed (state.iterations() * 100);
}
} // namespace

// Wall-clock time is used because part of the work may run off the measuring thread, where its CPU
// time would miss it. The p99 and worst figures are taken over the ten repetitions, each already
// an average of its iterations, and not over single iterations.
BENCHMARK (BM_GetComponentWithTenReads)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_AddClassCallsUntilHandled)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_MoveHundredComponents)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
