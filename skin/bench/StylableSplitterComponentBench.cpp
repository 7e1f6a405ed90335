// A 100-step splitter drag between two of 50 siblings in a row: the time of one step and the layout passes
// it runs (each pass tells every sibling once).

#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableSplitterComponent.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace splitter_bench
{

/** A sibling that counts the layout passes that placed it. */
class CountingWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "counting"; }
    // Counts calls and nothing else, so the counter adds next to nothing to the pass it measures.
    void layoutUpdated() override { ++laidOut; }
    int laidOut = 0;
};

// Builds the row, lays it out once and makes the mouse events for its bar. The GUI is the first
// member, so it starts before the manager and the components and ends after them.
struct Row
{
    Row()
    {
        // The container has no parent here to derive a size from, so its described and displayed
        // sizes and its real bounds are all set by hand to the same 2000 by 100.
        container.describedStyle.width = 2000;
        container.describedStyle.height = 100;
        container.displayedStyle.width = 2000;
        container.displayedStyle.height = 100;
        container.setBounds (0, 0, 2000, 100);

        for (int i = 0; i < 50; ++i)
        {
            // The bar is added just before sibling 25, which leaves 25 siblings on each side. The
            // widths add up to 50 x 38 + 10 = 1,910, so the row fits into the 2,000 pixels.
            if (i == 25)
            {
                auto widget = std::make_unique<maquillage::StylableSplitterComponent>();
                bar = widget.get();
                add ("10", std::move (widget));
            }
            auto widget = std::make_unique<CountingWidget>();
            // One sibling is enough to count passes, as each pass tells every sibling once.
            if (i == 0)
                counter = widget.get();
            add ("38", std::move (widget));
        }
        // The first layout gives the bar and its neighbours their places before a drag begins.
        manager.updateLayoutOf (&container, false, false, true, 0);
    }

    // The nodes own the widgets, so bar and counter dangle once this loop has run. The nodes go in
    // reverse order of creation and before the manager that laid them out.
    ~Row()
    {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            it->reset();
        maquillage::LayoutManager::deleteInstance();
    }

    // The widget moves into its node, and the node into the list. Both moves hand over ownership
    // without moving the object, so the raw pointers the constructor took stay valid.
    void add (const char* width, std::unique_ptr<juce::Component> widget)
    {
        auto node = std::make_unique<maquillage::LayoutComponent> (std::move (widget));
        node->describedStyle.setProperty ("xPositionning", "left");
        node->describedStyle.setProperty ("width", width);
        node->describedStyle.setProperty ("height", "100%");
        container.addAndMakeVisible (*node);
        nodes.push_back (std::move (node));
    }

    // The press position is always the fixed one, so the distance from the drag's start is the
    // given point minus that position: passing (15, 50) means 10 pixels to the right. The bar is
    // both the event's component and its originator.
    juce::MouseEvent event (juce::Point<float> at) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, bar, bar, now, down, now, 1, true);
    }

    const skin_bench::BenchGui gui;
    maquillage::LayoutManager& manager = *maquillage::LayoutManager::getInstance();
    maquillage::LayoutComponent container;
    std::vector<std::unique_ptr<maquillage::LayoutComponent>> nodes;
    maquillage::StylableSplitterComponent* bar = nullptr;
    CountingWidget* counter = nullptr;
    // The middle of the bar, which is 10 wide and 100 high.
    juce::Point<float> down{5.0f, 50.0f};
};

// One iteration: one drag step, the bar moving one pixel further right or left (100 steps per drag).
void BM_SplitterDragStep (benchmark::State& state)
{
    Row row;
    // The press must come before the first drag event. The count is read after it, so neither the
    // constructor's layout nor the press is charged to the steps.
    row.bar->mouseDown (row.event (row.down));
    const auto passesBefore = row.counter->laidOut;
    int step = 0;
    int64_t steps = 0;
    std::vector<double> micros;
    // Reserving up front keeps the list from reallocating during the loop.
    micros.reserve (static_cast<size_t> (state.max_iterations));

    for (auto _ : state)
    {
        step = (step + 1) % 100;
        // A triangle wave: steps 1 to 50 give distances 1 to 50, step 51 gives 49, step 99 gives 1
        // and step 0 gives 0. Each event therefore moves the bar by one pixel, and 100 steps bring
        // it back to its start.
        const auto distance = static_cast<float> (step < 50 ? step : 100 - step);
        const auto started = std::chrono::steady_clock::now();
        row.bar->mouseDrag (row.event (row.down + juce::Point<float> (distance, 0.0f)));
        micros.push_back (
            std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - started).count());
        ++steps;
    }

    std::sort (micros.begin(), micros.end());
    // The index is rounded down: with 100 samples, 0.99 x 99 = 98.01 picks entry 98, the second
    // slowest. The list must be sorted and must not be empty.
    state.counters["p99Us"] = micros[static_cast<size_t> (0.99 * static_cast<double> (micros.size() - 1))];
    state.counters["worstUs"] = micros.back();

    row.bar->mouseUp (row.event (row.down));
    // The count is read after the release, so a pass run by the release is part of the ratio.
    // Dividing as doubles keeps a fraction visible.
    state.counters["passesPerStep"] =
        static_cast<double> (row.counter->laidOut - passesBefore) / static_cast<double> (steps);
}

} // namespace splitter_bench

// The 100 iterations are exactly one drag out and back, so each repetition, with a row of its own,
// measures the same path.
BENCHMARK (splitter_bench::BM_SplitterDragStep)
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (100)
    ->Repetitions (10);
