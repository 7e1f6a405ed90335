// The MIDI settings page over 8 controllers: a rebuild of its tabs (every editor made again, as each change
// of the MIDI set-up does), and the look-up an event makes on the MIDI driver thread when it passes a
// controller's event queue (the last tab's pin, so the whole table is walked). The mean, then each step
// timed one by one for the 99th percentile and the worst.

#include "midi/bench/support/StepTiming.h"
#include "midi/MidiSetup.h"
#include "midi/MidiSetupComponent.h"
#include "mididevices/MidiInputs.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace settings_page_bench
{

constexpr int controllerCount = 8;

/** The process's set-up with 8 controller mappings of absent devices, and its page. */
struct PageWorld
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<midi::MidiSetupComponent> page;

    PageWorld()
    {
        auto& setup = midi::MidiSetup::getInstance();
        for (int i = 0; i < controllerCount; ++i)
        {
            auto mapping = setup.createControllerMapping();
            mapping->getMidiInputPin().setValue ("Controller " + juce::String (i + 1));
            setup.addControllerMapping (mapping);
        }
        page = std::make_unique<midi::MidiSetupComponent>();
        page->setSize (960, 600);
    }

    ~PageWorld()
    {
        page.reset();
        midi::MidiSetup::deleteInstance();
        midi::MidiInputs::deleteInstance();
    }
};

void BM_RebuildTheTabsOfEightControllers (benchmark::State& state)
{
    PageWorld world;
    if (world.page->getTabbedComponent().getNumTabs() != controllerCount)
    {
        state.SkipWithError ("the page has not one tab per controller");
        return;
    }
    auto& trigger = world.page->getChangePin();
    for (auto _ : state)
        trigger.trigger();
    midi_bench::timeSteps (state, 200, [&] (int) { trigger.trigger(); });
}
BENCHMARK (BM_RebuildTheTabsOfEightControllers)->Unit (benchmark::kMillisecond);

void BM_PinTraversedOnTheDriverThread (benchmark::State& state)
{
    PageWorld world;
    const auto* pin =
        &midi::MidiSetup::getInstance().getControllerMapping (controllerCount - 1)->getMidiEventOutputPin();
    auto& page = *world.page;

    // The steps run off the message thread, as the driver's do; the blinker's update stays pending, as it
    // does between two passes of the message loop during a burst.
    std::thread driver (
        [&]
        {
            for (auto _ : state)
                page.pinTraversed (pin);
            midi_bench::timeSteps (state, 100000, [&] (int) { page.pinTraversed (pin); });
        });
    driver.join();
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_PinTraversedOnTheDriverThread);

} // namespace settings_page_bench
