// The progress widgets' hot paths: 500 level meters fed a new value every millisecond for two seconds,
// with the shared timer ticking every 50 ms of that feed (repaints per widget per second, and the cost of
// one update), and one paint of each of the fifteen styles at 200 x 40.

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/MutualisedTimer.h"
#include "skin/widgets/StylableProgressComponent.h"
#include "skin/widgets/TimedRepainter.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using maquillage::StylableProgressComponent;

// Builds a meter with the same look for both benchmarks; the caller still has to give it a size
// and a value.
std::unique_ptr<StylableProgressComponent> makeMeter (const juce::String& style)
{
    auto widget = std::make_unique<StylableProgressComponent>();
    maquillage::LayoutComponentStyle look;
    look.setProperty ("color", "ff30f080");
    widget->applyStyle (look, nullptr, false);
    widget->setStyle (style);
    // The two ranges meet at 0.7: a value of 0.5 lies in the green one and 0.8 in the red one.
    widget->invokeMethod ("color", "min:0;max:0.7;value:ff00ff00");
    widget->invokeMethod ("color", "min:0.7;max:1;value:ffff0000");
    return widget;
}

// The feed is simulated: no real milliseconds are waited for. Each pass of the inner loop stands
// for one millisecond, and the shared timer is ticked by hand, so the ratio of updates to ticks
// does not depend on the machine's speed.
void BM_MeterFeedAtOneKilohertz (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    constexpr int meters = 500, feedMs = 2000;
    juce::Component host;
    host.setBounds (0, 0, 500, 100);
    host.addToDesktop (0);
    host.setVisible (true);
    std::vector<std::unique_ptr<StylableProgressComponent>> widgets;

    for (int i = 0; i < meters; ++i)
    {
        // Each meter is one pixel wide in its own column, so the 500 of them fill the 500-pixel
        // host without overlapping.
        widgets.push_back (makeMeter ("VumeterV"));
        widgets.back()->setBounds (i % 500, 0, 1, 100);
        host.addAndMakeVisible (*widgets.back());
    }

    long repaints = 0;
    // The observer refers to a local counter, so it must be taken off again before this function
    // returns.
    maquillage::TimedRepainter::setRepaintObserver ([&] (juce::Component&) { ++repaints; });
    long updates = 0;

    for (auto _ : state)
    {
        repaints = 0;
        // Counting from 1 to 2,000 puts the ticks at 50, 100 and so on up to 2,000: 40 ticks, the
        // last one after the last update.
        for (int ms = 1; ms <= feedMs; ++ms)
        {
            // Swings between 0.1 and 0.9, so the meters cross the colour boundary at 0.7 in both
            // directions. Near ms = 157 the sine is about 1 and the value about 0.9.
            const auto value = 0.5 + 0.4 * std::sin (ms * 0.01);
            for (auto& widget : widgets)
                widget->setControlValue ({}, control::ControlValue (control::ControlValue::normalTag, value));

            if (ms % maquillage::MutualisedTimer::kPeriodMs == 0)
                maquillage::MutualisedTimer::getInstance()->tick();
        }
        // One iteration makes 500 x 2,000 = 1,000,000 updates.
        updates += (long)meters * feedMs;
        // The feed stands for two seconds: if each of the 40 ticks repainted each meter once,
        // 20,000 / 500 / 2 would give 20. Each iteration overwrites the figure, so the last one is
        // reported.
        state.counters["repaintsPerWidgetPerSecond"] = (double)repaints / meters / (feedMs / 1000.0);
    }

    // A rate divides the updates by the measured time; inverting it gives the time per update,
    // with the ticks' cost spread over the updates.
    state.counters["nsPerUpdate"] =
        benchmark::Counter ((double)updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The observer goes first, so that nothing counts into a local that is about to end; then the
    // widgets, while the shared timer still exists, and the timer last.
    maquillage::TimedRepainter::setRepaintObserver ({});
    widgets.clear();
    maquillage::MutualisedTimer::deleteInstance();
}
BENCHMARK (BM_MeterFeedAtOneKilohertz)->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_PaintStyleAt200x40 (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    // The benchmark's argument is an index into this list, so the order decides which style a run
    // measures: 7 is VumeterV. A new name also needs a larger upper bound in the registration
    // below.
    const juce::StringArray names ("Spinner", "WaveBar", "Sinusoid", "Circle", "Pie", "SquarePie", "VumeterH",
                                   "VumeterV", "Clock", "ClockWithActiveFirstBeat",
                                   "ClockWithInactiveHandStyle", "ClockWithoutHand", "Line", "TerminatedLine",
                                   "TerminatedArrow");
    auto widget = makeMeter (names[(int)state.range (0)]);
    widget->invokeMethod ("barCount", "8");
    widget->setSize (200, 40);
    widget->setControlValue ({}, control::ControlValue (control::ControlValue::normalTag, 0.8));
    // A software image keeps the drawing in memory, independent of the platform's native image
    // type. It is cleared once, so later paints go over the pixels of earlier ones.
    juce::Image target (juce::Image::ARGB, 200, 40, true, juce::SoftwareImageType());
    state.SetLabel (names[(int)state.range (0)].toStdString());

    for (auto _ : state)
    {
        // A new graphics context per iteration starts each paint from the default drawing state;
        // making it is part of the measured time.
        juce::Graphics g (target);
        widget->paint (g);
    }
}
BENCHMARK (BM_PaintStyleAt200x40)->DenseRange (0, 14)->Unit (benchmark::kMicrosecond);

} // namespace
