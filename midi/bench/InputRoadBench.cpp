// A controller's whole input road: a note delivered by the fake driver (on the calling thread, under the
// backend's lock, as the driver does) through the input routing, the event queue and the event mapping set
// of 200 "Holder Button" mappings into the centre's performCommand. The mean, then each event timed one by
// one for the 99th percentile and the worst; items per second are events per second.

#include "midi/bench/support/HolderButtonRoad.h"
#include "midi/bench/support/StepTiming.h"

#include <benchmark/benchmark.h>

namespace input_road_bench
{

void BM_DeviceNoteToCommandThrough200Mappings (benchmark::State& state)
{
    midi_bench::HolderButtonRoad road;
    if (!road.registered)
    {
        state.SkipWithError ("the fake input was not registered");
        return;
    }
    road.queue->getOutputPin().connect (&road.set->getInputPin());
    road.openPads();

    size_t next = 0;
    for (auto _ : state)
        road.deliver (next++);

    midi_bench::timeSteps (state, 20000, [&] (int i) { road.deliver ((size_t)i); });
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_DeviceNoteToCommandThrough200Mappings);

} // namespace input_road_bench
