// The cost of the inspection chips: painting a normal history of 400 by 400 after 10^3 and after 10^6
// samples (one a millisecond, so that the last second holds the same number), appending a sample while
// another thread paints, and appending a command line to a viewer that holds 10,000.

#include "mapping/mapped/CommandViewer.h"
#include "mapping/mapped/NormalHistory.h"

#include "control/ControlAddress.h"

#include "mapping/bench/support/StepTiming.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace
{

// Written by the thread that pushes samples and read through benchClock, possibly from a painting
// thread, hence atomic. It is global because the clock is a plain function without a context.
// Relaxed loading is enough, as no other data is published through it.
std::atomic<int64_t> benchNow{0};

int64_t benchClock()
{
    return benchNow.load (std::memory_order_relaxed);
}

/** Pushes samples one millisecond apart on the bench clock. */
void fillHistory (mapped::NormalHistoryChip& chip, int64_t count)
{
    auto* input = chip.findInputPin ("input");
    for (int64_t i = 0; i < count; ++i)
    {
        benchNow = i;
        input->setValueText ((i % 100) < 50 ? "0.25" : "0.75", true);
    }
}

void PaintTheHistoryAfterSamples (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    core::Ref<mapped::NormalHistory> history (new mapped::NormalHistory());
    auto& chip = *history->getHistoryChip();
    chip.setClock (&benchClock);
    fillHistory (chip, state.range (0));

    mapped::HistoryComponent component (&chip);
    component.setSize (400, 400);
    juce::Image image (juce::Image::ARGB, 400, 400, true);

    // The bench clock stands still during these steps, so each one paints the same moment of the
    // history.
    mapping_bench::timeSteps (state, "Paint",
                              [&] (int)
                              {
                                  juce::Graphics g (image);
                                  component.paintEntireComponent (g, false);
                              });
    // Shows how many samples the chip still holds, to be compared with the number pushed.
    state.counters["samplesKept"] = static_cast<double> (chip.getNumSamples());
}
BENCHMARK (PaintTheHistoryAfterSamples)->Arg (1000)->Arg (1000000)->Iterations (1 << 9);

void AppendASampleWhileAnotherThreadPaints (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    core::Ref<mapped::NormalHistory> history (new mapped::NormalHistory());
    auto& chip = *history->getHistoryChip();
    chip.setClock (&benchClock);
    fillHistory (chip, 1000);

    std::atomic<bool> painting{true};
    // The image and the component belong to this thread alone; the chip and the flag are what it
    // shares with the appending thread. Both are captured by reference, so the thread must end
    // before they go out of scope.
    std::thread painter (
        [&]
        {
            juce::Image image (juce::Image::ARGB, 400, 400, true);
            mapped::HistoryComponent component (&chip);
            component.setSize (400, 400);
            while (painting)
            {
                juce::Graphics g (image);
                component.paint (g);
            }
        });

    auto* input = chip.findInputPin ("input");
    // The filling ended at 999 and the first append happens at 1001, so time keeps moving forward.
    int64_t time = 1000;
    mapping_bench::timeSteps (state, "Append",
                              [&] (int step)
                              {
                                  benchNow = ++time;
                                  input->setValueText ((step % 2) == 0 ? "0.25" : "0.75", true);
                              });
    painting = false;
    // A std::thread destroyed while still joinable ends the program, and the painter uses locals
    // of this function. The flag has to be cleared first, or this would wait forever.
    painter.join();
}
BENCHMARK (AppendASampleWhileAnotherThreadPaints)->Iterations (1 << 14);

void AppendACommandToAViewerHoldingTenThousand (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    mapped::EventViewer viewer;
    viewer.setSize (400, 400);
    const control::ControlCommand command (
        control::ControlAddress (control::ControlAddress::controlTag, 1, 2, 3));
    const auto line = mapped::EventViewer::lineOf (command, juce::Time::getCurrentTime());
    // One prepared line is reused for the filling, which happens before timing starts. The timed
    // steps pass the command itself instead.
    for (int i = 0; i < 10000; ++i)
        viewer.addLine (line);

    mapping_bench::timeSteps (state, "Append", [&] (int) { viewer.addCommand (command); });
}
// Only 512 appends, few beside the 10,000 lines already there, so the viewer's length hardly
// changes during the run.
BENCHMARK (AppendACommandToAViewerHoldingTenThousand)->Iterations (1 << 9);

} // namespace
