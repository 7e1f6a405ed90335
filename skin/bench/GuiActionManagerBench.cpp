// Control states from the control centre's state-out thread to 1,000 skin nodes bound to one control, as
// states per second with the mean, 99th percentile and worst latency from posting a state to the last
// node's widget showing it; and the registry's createComponent for each registered widget type.

#include "skin/tests/support/V8Scripts.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinSourceFile.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/LayoutComponentFactory.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/Controlled.h"
#include "control/MethodValueControl.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace
{
// Measures how fast states posted to a control centre reach widgets, and what building one node
// costs. BM_StatesToBoundNodes loads a generated skin whose probe nodes share the alias of one
// control, posts bursts of states and pumps the message loop until the probes have counted the
// expected values. The probes report back through the globals shownValues and lastArrivals, so a
// burst must be fully delivered before the next one starts. BM_CreateComponent uses none of this
// and calls the factory directly.
constexpr int kBoundNodes = 1000;
constexpr int kStatesPerRun = 50;

/** One Normal control, "level", in family 13. */
class LevelControl : public control::Controlled
{
public:
    LevelControl()
    {
        setAddress (13, 1, "Bench");
        addControl (new control::NormalMethodValueControl<LevelControl> (this, &LevelControl::getLevel,
                                                                         &LevelControl::setLevel),
                    1, "level", "level", control::ControlInfo::Direction::inOut);
    }

    static control::ControlAddress address()
    {
        // 13 and the first 1 repeat the numbers given to setAddress, the last 1 the one given to
        // addControl. Change them together: the alias and the posted states both use this address.
        return control::ControlAddress (control::ControlAddress::controlTag, 13, 1, 0, 1);
    }

    double getLevel() const { return level; }
    void setLevel (double v) { level = v; }
    double level = 0.0;
};

/** Every probe counts the values it was shown; the last bound one also notes when each arrived (states
    reach the bound nodes in their list order, so it is the last to show a state). */
std::atomic<int> shownValues{0};
// Has no lock, so the widgets must be called on the thread that pumps the message loop and then
// reads the times.
std::vector<double> lastArrivals;

class ProbeWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "probe"; }
    void setControlValue (const control::ControlAddress&, const control::ControlValue&) override
    {
        shownValues.fetch_add (1, std::memory_order_relaxed);

        // Node ids run from p0 to p999, so p999 alone records a time, once per state.
        if (getName() == "p" + juce::String (kBoundNodes - 1))
            lastArrivals.push_back (juce::Time::getMillisecondCounterHiRes());
    }
};

const juce::File& boundSkin()
{
    // Built on the first call and reused afterwards, so the skin is written once per process.
    static const juce::File folder = []
    {
        auto skin =
            juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getChildFile ("selkirt-state-bench-" + juce::String (juce::Time::currentTimeMillis()));
        skin.createDirectory();
        skin.getChildFile ("manifest.xml").replaceWithText ("<application/>");
        juce::String text ("<application><head><style/></head><body width=\"400\" height=\"400\">\n");

        for (int i = 0; i < kBoundNodes; ++i)
            text << "  <probe id=\"p" << i << "\" controlAddress=\"level\" width=\"1\" height=\"1\"/>\n";

        text << "</body></application>\n";
        skin.getChildFile ("application.xml").replaceWithText (text);
        return skin;
    }();
    return folder;
}

// The wanted count is a total since the process started, not a number of new values. Messages are
// handled in slices of about 1 ms on the calling thread; after 30 s short of the total it returns
// false.
bool pumpUntil (int wanted)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;

    while (shownValues.load() < wanted)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

void BM_StatesToBoundNodes (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    LevelControl level;
    control::ControlCenter centre;
    centre.registerControllable (level);
    centre.setRootControllable (&level);
    skin_testing::TableAliases alias;
    alias.addAlias ("level", LevelControl::address());
    maquillage::LayoutManager manager;
    // The skin names both the probe type and the alias "level", so both are made known before it
    // is loaded.
    manager.getComponentFactory().registerWidgetType ("probe",
                                                      [] { return std::make_unique<ProbeWidget>(); });
    manager.setAliasTranslator (&alias);
    maquillage::SkinSourceFile source (boundSkin().getFullPathName(), -1);
    manager.loadSkin (&source, -1, true, true, true, nullptr);

    maquillage::GuiActionManager actions;
    actions.setLayoutManager (&manager, nullptr);
    actions.setAliasTranslator (&alias);
    // Lets messages left over from loading and binding run before the first timed burst.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    std::vector<double> latencies;
    int64_t delivered = 0;

    for (auto _ : state)
    {
        // A burst of states, as fast as the producer posts them.
        std::vector<double> posted;
        lastArrivals.clear();
        // Counts on from the values already shown: if 1,000 were shown before, the burst ends at
        // 1,000 + 50 * 1,000 = 51,000.
        const auto wanted = shownValues.load() + kStatesPerRun * kBoundNodes;

        for (int i = 0; i < kStatesPerRun; ++i)
        {
            posted.push_back (juce::Time::getMillisecondCounterHiRes());
            // The values run from 0.00 to 0.49, so each state differs from the one before it, also
            // between bursts, where 0.49 is followed by 0.00.
            centre.postState (
                control::ControlState (LevelControl::address(),
                                       control::ControlValue (control::ControlValue::normalTag, i / 100.0)));
        }

        // Posts and arrivals are paired by index below, so one arrival too few or too many would
        // give wrong latencies.
        if (!pumpUntil (wanted) || lastArrivals.size() != posted.size())
        {
            state.SkipWithError ("states were not delivered");
            return;
        }

        for (size_t i = 0; i < posted.size(); ++i)
            latencies.push_back ((lastArrivals[i] - posted[i]) * 1000.0);

        // Counts states, not the values shown by the nodes: 50 per burst, 1,000 after 20
        // iterations.
        delivered += kStatesPerRun;
    }

    double sum = 0.0;
    for (auto l : latencies)
        sum += l;

    state.SetItemsProcessed (delivered);
    state.counters["latency_mean_us"] = sum / static_cast<double> (latencies.size());
    state.counters["latency_p99_us"] = bench_support::percentile99 (latencies);
    state.counters["latency_worst_us"] = bench_support::worst (latencies);
    // The source and the action manager are destroyed before the layout manager, so it is emptied
    // while both still exist.
    manager.clear (true, true, true, false);
}
// Real time, because the states also pass through another thread, whose work the CPU time of this
// one would miss.
BENCHMARK (BM_StatesToBoundNodes)->Unit (benchmark::kMillisecond)->Iterations (20)->UseRealTime();

void BM_CreateComponent (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    maquillage::LayoutComponentFactory factory;
    const auto index = static_cast<int> (state.range (0));

    // The range of indices is fixed at registration, before a factory exists, so an index past the
    // registered types is skipped here.
    if (index >= factory.getNumComponentTypes())
    {
        state.SkipWithError ("no such type");
        return;
    }

    const auto typeName = factory.getComponentTypeName (index);
    const maquillage::LayoutComponentStyle style;
    state.SetLabel (typeName.toStdString());

    for (auto _ : state)
    {
        // A fresh copy, so each call starts from the same name whatever it does with its argument.
        auto type = typeName;
        auto node = factory.createComponent (type, "id", "text", style, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize (node.get());
    }
}
// The statistics are taken over the ten repetition times, not over single calls.
BENCHMARK (BM_CreateComponent)
    ->DenseRange (0, 11)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst)
    ->ReportAggregatesOnly (true);

} // namespace
