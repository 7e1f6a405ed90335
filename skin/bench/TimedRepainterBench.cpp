// The repaint service under load: 10,000 deferred requests from four threads over 500 widgets, timed
// until the last request is in; the message thread then repaints each widget once per turn.

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/TimedRepainter.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace timed_repainter_bench
{

class RepaintedWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "light"; }
};

// Only the span from starting the threads to joining them is timed. The message loop does not run
// in that span, since this thread is blocked in the joins; the deliveries are run and counted
// afterwards, untimed.
void BM_TenThousandDeferredRequestsFromFourThreadsOver500Widgets (benchmark::State& state)
{
    constexpr int kWidgets = 500, kThreads = 4, kRequests = 10000;
    const skin_bench::BenchGui gui;

    std::vector<std::unique_ptr<RepaintedWidget>> widgets;
    for (int i = 0; i < kWidgets; ++i)
    {
        widgets.push_back (std::make_unique<RepaintedWidget>());
        // The widgets get an area but are not put on a desktop, so repaints are counted through
        // the observer and not through paint calls.
        widgets.back()->setSize (10, 10);
    }

    int repaints = 0;
    std::vector<int> repaintsOf (kWidgets, 0);
    // The counters are plain integers without a lock, which relies on the repaints being delivered
    // on the message thread. The search through 500 widgets per repaint falls outside the timed
    // span.
    maquillage::TimedRepainter::setRepaintObserver (
        [&] (juce::Component& component)
        {
            ++repaints;
            for (int i = 0; i < kWidgets; ++i)
                if (widgets[static_cast<size_t> (i)].get() == &component)
                    ++repaintsOf[static_cast<size_t> (i)];
        });

    double totalRepaints = 0, totalTurns = 0, mostInATurn = 0;
    for (auto _ : state)
    {
        // Both counts start from zero in each iteration, as the wait below compares the total with
        // the number of widgets.
        repaints = 0;
        std::fill (repaintsOf.begin(), repaintsOf.end(), 0);

        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        // Each thread makes 2,500 requests, five rounds of the 500 widgets, starting at widget 0,
        // 131, 262 or 393. A widget is thus asked for 20 times per iteration, often from different
        // threads in close succession. The thread number is captured by value, because the loop
        // changes it while the threads run.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back (
                [&, t]
                {
                    for (int i = 0; i < kRequests / kThreads; ++i)
                        maquillage::TimedRepainter::repaint (
                            widgets[static_cast<size_t> ((t * 131 + i) % kWidgets)].get(), true);
                });
        for (auto& thread : threads)
            thread.join();
        // The time handed over includes creating and joining the threads.
        state.SetIterationTime (
            std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

        // Deliveries, counted as the message loop runs in steps far shorter than the 33 ms period, until
        // every widget was repainted and a further period brought nothing.
        int turns = 0;
        // Restarted whenever a repaint arrives, so it marks the beginning of the current silence.
        auto quietSince = juce::Time::getMillisecondCounter();
        while (true)
        {
            const auto before = repaints;
            // Runs the loop for about a millisecond at a time; a step that brought at least one
            // repaint counts as one turn.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            const auto now = juce::Time::getMillisecondCounter();
            if (repaints != before)
            {
                ++turns;
                mostInATurn = std::max (mostInATurn, static_cast<double> (repaints - before));
                quietSince = now;
            }
            else if (repaints >= kWidgets && now - quietSince > 50)
                break;
        }

        totalRepaints += repaints;
        totalTurns += turns;
        benchmark::DoNotOptimize (repaintsOf.data());
    }

    // The observer refers to locals, so it is removed before they end. The service is deleted
    // while the widgets still exist, so it holds no request for a widget already destroyed.
    maquillage::TimedRepainter::setRepaintObserver ({});
    maquillage::TimedRepainter::deleteInstance();

    state.SetItemsProcessed (state.iterations() * kRequests);
    // The totals run over the iterations, so this is a mean over all turns; without a turn it is 0
    // and not a division by zero.
    state.counters["repaintsPerTurn"] = totalTurns > 0 ? totalRepaints / totalTurns : 0;
    // The library divides this total by the number of iterations, giving the turns of one burst.
    state.counters["turns"] = benchmark::Counter (totalTurns, benchmark::Counter::kAvgIterations);
    state.counters["mostInATurn"] = mostInATurn;
}

} // namespace timed_repainter_bench

// Manual time makes the library use the span set in the loop; otherwise the wait for the
// deliveries, at least 50 ms of silence, would dominate the result.
BENCHMARK (timed_repainter_bench::BM_TenThousandDeferredRequestsFromFourThreadsOver500Widgets)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (5)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
