// The image button and its call-out box under load: 1,000 buttons given 100 states each from a worker
// until all are shown, one paint of a 16 by 8 grid of buttons, and a box placed and outlined again.

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/StylableCalloutBox.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include "control/ControlValue.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace button_bench
{

using control::ControlValue;
using maquillage::StylableImageButtonComponent;

/** Buttons standing for the value 99, each 40 by 20. */
std::vector<std::unique_ptr<StylableImageButtonComponent>>
makeButtons (int count, const maquillage::LayoutComponentStyle& style)
{
    juce::XmlElement element ("button");
    // This parameter ties a button to the value 99: receiving 99 turns it on, and the worker
    // benchmark waits for exactly that.
    auto* param = element.createNewChildElement ("param");
    param->setAttribute ("name", "controlValue");
    param->setAttribute ("value", "99");

    // The buttons are owned by the returned vector, and the pointers keep each button at a fixed
    // address while the vector grows.
    std::vector<std::unique_ptr<StylableImageButtonComponent>> buttons;
    for (int i = 0; i < count; ++i)
    {
        buttons.push_back (std::make_unique<StylableImageButtonComponent>());
        buttons.back()->initialise (style, "Pad", nullptr, nullptr, &element);
        // A common position for a start; the grid benchmark moves its buttons to their cells
        // afterwards.
        buttons.back()->setBounds (0, 0, 40, 20);
    }
    return buttons;
}

void BM_StatesFromAWorkerUntilAllAreShown (benchmark::State& state)
{
    // The states run from 0 to kStates - 1, so the last is 99, the value given in makeButtons.
    // With kStates at 50 no button would receive 99 and the wait below would not end.
    constexpr int kButtons = 1000, kStates = 100;
    const skin_bench::BenchGui gui;
    auto buttons = makeButtons (kButtons, {});
    for (auto _ : state)
    {
        // Turns off what the previous iteration turned on; otherwise the wait would see an old
        // state and finish at once.
        for (auto& button : buttons)
            button->setToggleState (false, juce::dontSendNotification);

        // The last state of each is the button's own value: shown on once it is applied.
        std::thread worker (
            [&buttons]
            {
                // The value is the outer loop, so one state goes to each button before the next
                // state begins. The very last call therefore gives 99 to the last button.
                for (int value = 0; value < kStates; ++value)
                    for (auto& button : buttons)
                        button->setControlValue ({}, ControlValue (ControlValue::integerTag, value));
            });
        // The worker has finished sending before this thread dispatches messages, so sending and
        // waiting for the display follow one another within the measured time.
        worker.join();
        // The last button is tested because its final state is sent after the others. Messages are
        // dispatched for a millisecond at a time until it shows as on.
        while (!buttons.back()->getToggleState())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    // 1,000 buttons with 100 states count as 100,000 items per iteration.
    state.SetItemsProcessed (state.iterations() * kButtons * kStates);
}

void BM_PaintAGridOfButtons (benchmark::State& state)
{
    constexpr int kColumns = 16, kRows = 8;
    const skin_bench::BenchGui gui;
    maquillage::LayoutComponentStyle style;
    style.backgroundColor = juce::Colours::darkgrey;
    style.backgroundColorActive = juce::Colours::orange;
    style.setProperty ("border", "1");
    style.setProperty ("border-color", "#ffffff");
    style.setProperty ("border-radius", "4");
    auto buttons = makeButtons (kColumns * kRows, style);

    // Declared after the buttons and so destroyed before them. The grid holds them as children
    // without owning them.
    juce::Component grid;
    // 16 columns of 40 by 8 rows of 20 give an area of 640 by 160.
    grid.setBounds (0, 0, kColumns * 40, kRows * 20);
    for (int i = 0; i < kColumns * kRows; ++i)
    {
        // Remainder and quotient turn the index into a cell: button 17 is in column 1 and row 1,
        // at 40, 20.
        buttons[static_cast<size_t> (i)]->setBounds ((i % kColumns) * 40, (i / kColumns) * 20, 40, 20);
        grid.addAndMakeVisible (*buttons[static_cast<size_t> (i)]);
    }

    juce::Image canvas (juce::Image::ARGB, grid.getWidth(), grid.getHeight(), true);
    // Frame 0 lights column 0, frame 15 column 15 and frame 16 column 0 again. From one frame to
    // the next, one column goes off and another comes on, so the paint meets changed buttons each
    // time.
    int frame = 0;
    for (auto _ : state)
    {
        // A column of pads lights up each frame, as a running sequence would show it.
        for (int i = 0; i < kColumns * kRows; ++i)
            buttons[static_cast<size_t> (i)]->setToggleState (i % kColumns == frame % kColumns,
                                                              juce::dontSendNotification);
        juce::Graphics g (canvas);
        // Painting the parent draws its children too, so a single call covers the 128 buttons.
        grid.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (canvas.getPixelAt (20, 10));
        ++frame;
    }
    state.SetItemsProcessed (state.iterations() * kColumns * kRows);
}

void BM_PlaceAndOutlineACalloutBox (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    maquillage::StylableCalloutBox box (nullptr, {});
    const juce::Rectangle<int> available (0, 0, 800, 600);
    // Steps of 37 and 23 move the target. The remainders by 760 and 580 leave room for its 40 by
    // 20 inside the 800 by 600 area: step 21 gives x = 777 % 760 = 17 and y = 483.
    int step = 0;
    for (auto _ : state)
    {
        // A target moving across the area, so that each side takes its turn.
        const juce::Rectangle<int> target ((step * 37) % 760, (step * 23) % 580, 40, 20);
        // Placing comes first and the outline is then refreshed explicitly, so each iteration
        // contains both steps.
        box.updatePosition (target, available, false);
        box.refreshOutline();
        benchmark::DoNotOptimize (box.getOutline().getBounds());
        ++step;
    }
}

} // namespace button_bench

// The statistics are taken over the ten repetitions, so p99 and worst describe whole runs and not
// single button updates.
BENCHMARK (button_bench::BM_StatesFromAWorkerUntilAllAreShown)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (button_bench::BM_PaintAGridOfButtons)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (button_bench::BM_PlaceAndOutlineACalloutBox)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
