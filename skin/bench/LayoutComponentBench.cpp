// Skin nodes: building and destroying a tree of 5,000 nodes, template arguments on a subtree of 500, and
// 10,000 style values posted from a worker until the message thread applied them all.

#include "skin/layout/LayoutManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace layout_component_bench
{
// Times building, updating and restyling nodes that wrap a plain widget. buildTree supplies the
// trees for the first two benchmarks; the third uses one node and two threads, with a worker
// posting values while the benchmark's thread pumps messages until the last one shows in the
// node's style. p99Of and worstOf then summarise the repetitions of all three.
class NodeBenchWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "block"; }
};

/** The worst repetition, and the 99th percentile of the repetitions. */
double worstOf (const std::vector<double>& values)
{
    // Needs at least one value, since the result of the search is dereferenced.
    return *std::max_element (values.begin(), values.end());
}

double p99Of (const std::vector<double>& values)
{
    auto sorted = values;
    std::sort (sorted.begin(), sorted.end());
    // Rounds to the nearest rank. Ten repetitions give 0.99 * 9 + 0.5 = 9.41, so index 9, the
    // largest value; 200 would give index 197. The list must not be empty, as size() - 1 is
    // unsigned.
    const auto index = static_cast<size_t> (0.99 * static_cast<double> (sorted.size() - 1) + 0.5);
    return sorted[std::min (index, sorted.size() - 1)];
}

/** A root owning fan-out children, each owning the rest of the nodes evenly. */
std::unique_ptr<maquillage::LayoutComponent> buildTree (int nodes, int fanOut,
                                                        const maquillage::LayoutComponentStyle& style)
{
    auto root = std::make_unique<maquillage::LayoutComponent> (new NodeBenchWidget(), &style, nullptr, true);
    // Takes off the root, shares the rest and takes off the child itself. Division rounds down:
    // 5,000 nodes with fan-out 50 give 98 grandchildren each, 1 + 50 * 99 = 4,951 nodes in all;
    // 500 with fan-out 10 give 48 each and 491 in all.
    const auto perChild = (nodes - 1) / fanOut - 1;

    for (int c = 0; c < fanOut; ++c)
    {
        auto* child = new maquillage::LayoutComponent (new NodeBenchWidget(), &style, nullptr, true);
        child->setName ("c" + juce::String (c));
        root->addAndMakeVisible (child);

        for (int g = 0; g < perChild; ++g)
        {
            auto* grandchild = new maquillage::LayoutComponent (new NodeBenchWidget(), &style, nullptr, true);
            // The placeholder is what BM_TemplateArgumentsOn500Nodes fills in through its "index"
            // argument.
            grandchild->onClick = "pick({{index}})";
            child->addAndMakeVisible (grandchild);
        }
    }

    return root;
}

void BM_BuildAndDestroy5000Nodes (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const maquillage::LayoutComponentStyle style;

    for (auto _ : state)
    {
        auto root = buildTree (5000, 50, style);
        benchmark::DoNotOptimize (root.get());
        // Destroying the tree is part of the measured time.
        root.reset();
    }
}

void BM_TemplateArgumentsOn500Nodes (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    maquillage::LayoutManager::getInstance();
    const maquillage::LayoutComponentStyle style;
    auto root = buildTree (500, 10, style);
    int index = 0;

    for (auto _ : state)
    {
        juce::StringPairArray arguments (true);
        // A new number each time, so no iteration repeats the arguments of the one before.
        arguments.set ("index", juce::String (++index));
        benchmark::DoNotOptimize (root->setTemplateArguments (arguments));
    }

    // The tree goes before the layout manager that was created ahead of it.
    root.reset();
    maquillage::LayoutManager::deleteInstance();
}

void BM_10000SettersPostedFromAWorker (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    const maquillage::LayoutComponentStyle style;
    maquillage::LayoutComponent node (new NodeBenchWidget(), &style, nullptr, true);
    constexpr int kPosts = 10000;

    for (auto _ : state)
    {
        // Clears the 10,000 left by the previous iteration, which would otherwise end the wait
        // below at once. The worker starts at 1, so 0 is never posted.
        node.describedStyle.marginTop = 0;
        std::thread worker (
            [&node]
            {
                for (int i = 1; i <= kPosts; ++i)
                {
                    maquillage::LayoutInt value;
                    value = i;
                    node.setMarginTop (value);
                }
            });

        // Pumps while the worker is still posting, so posting and applying overlap. The last value
        // posted is the one that ends the wait, which relies on values being applied in order.
        while (node.describedStyle.marginTop.getValue() != kPosts)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        // A thread must be joined before its object is destroyed, or the program terminates.
        worker.join();
    }

    state.counters["setters/s"] =
        benchmark::Counter ((double)kPosts * (double)state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace layout_component_bench

BENCHMARK (layout_component_bench::BM_BuildAndDestroy5000Nodes)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", layout_component_bench::p99Of)
    ->ComputeStatistics ("worst", layout_component_bench::worstOf);
BENCHMARK (layout_component_bench::BM_TemplateArgumentsOn500Nodes)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", layout_component_bench::p99Of)
    ->ComputeStatistics ("worst", layout_component_bench::worstOf);
// Five fixed iterations make 50,000 posted values per repetition.
BENCHMARK (layout_component_bench::BM_10000SettersPostedFromAWorker)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", layout_component_bench::p99Of)
    ->ComputeStatistics ("worst", layout_component_bench::worstOf);
