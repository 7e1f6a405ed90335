// The cost a learn adds to each event on the driver thread: a note delivered by the fake driver through the
// input routing and the event queue into an event mapping set of 200 "Holder Button" mappings, straight
// (argument 0) or through a single-event learn mapper that copies the event for the message thread and
// forwards it (argument 1). The message thread is another one, so the mapper only flags its update, as it
// does on the driver thread. The mean, then each event timed one by one for the 99th percentile and the
// worst.

#include "midi/bench/support/HolderButtonRoad.h"
#include "midi/bench/support/StepTiming.h"
#include "midi/MidiSingleEventLiveMapper.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace learn_forwarding_bench
{

void BM_DeviceNoteThroughTheLearnMapper (benchmark::State& state)
{
    // The message thread is not this one: the driver's side of the mapper is what is timed.
    std::thread ([] { juce::MessageManager::getInstance(); }).join();
    {
        midi_bench::HolderButtonRoad road;
        if (!road.registered)
        {
            state.SkipWithError ("the fake input was not registered");
            return;
        }

        auto& queueOutput = road.queue->getOutputPin();
        core::Ref<midi::MidiSingleEventLiveMapper> mapper;
        if (state.range (0) == 1)
        {
            control::EventMapping learnt;
            learnt.addCommand (control::ControlCommand (road.world.session.hold));
            mapper = new midi::MidiSingleEventLiveMapper (*road.set, learnt, -1);
            queueOutput.connect (mapper->getInputPin());
            mapper->getOutputPin()->connect (&road.set->getInputPin());
        }
        else
            queueOutput.connect (&road.set->getInputPin());
        road.openPads();

        size_t next = 0;
        for (auto _ : state)
            road.deliver (next++);

        midi_bench::timeSteps (state, 20000, [&] (int i) { road.deliver ((size_t)i); });
        state.SetItemsProcessed (state.iterations());

        road.queue->getMidiInputPin().setValueText ("", true);
        queueOutput.disconnect (&road.set->getInputPin());
        if (mapper != nullptr)
        {
            queueOutput.disconnect (mapper->getInputPin());
            mapper->getOutputPin()->disconnect (&road.set->getInputPin());
            mapper = nullptr;
        }
    }
    midi::MidiInputs::deleteInstance();
    juce::MessageManager::deleteInstance();
}
BENCHMARK (BM_DeviceNoteThroughTheLearnMapper)->Arg (0)->Arg (1);

} // namespace learn_forwarding_bench
