// A controller's whole input road: a note delivered by the fake driver (on the calling thread, under the
// backend's lock, as the driver does) through the input routing, the event queue and the event mapping set
// of 200 "Holder Button" mappings into the centre's performCommand. The mean, then each event timed one by
// one for the 99th percentile and the worst; items per second are events per second.

#include "midi/bench/support/StepTiming.h"
#include "midi/MidiEventMappingSet.h"
#include "midi/MidiEventQueue.h"
#include "midi/io/MidiInputs.h"
#include "midi/io/tests/support/MidiTestDoubles.h"
#include "midi/tests/support/MidiTableFixture.h"

#include "foundation/core/Ref.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace input_road_bench
{

void BM_DeviceNoteToCommandThrough200Mappings (benchmark::State& state)
{
    midi_testing::FakeDevices devices;
    const auto pads = devices.backend.plugInput ("Pads");
    midi::MidiInputs::getInstance().startPolling (true);
    if (midi::MidiInputs::getInstance().getInput ("Pads") == nullptr)
    {
        state.SkipWithError ("the fake input was not registered");
        return;
    }

    midi_testing::MidiWorld world;
    const core::Ref<midi::MidiEventMappingSet> set (new midi::MidiEventMappingSet (
        &world.centre, &midi::MidiInputs::getInstance().getRouting().getDeliveryLock()));
    const core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue());
    queue->getOutputPin().connect (&set->getInputPin());
    queue->getMidiInputPin().setValueText ("Pads", true);

    constexpr int count = 200;
    for (int i = 0; i < count; ++i)
    {
        control::EventMapping mapping;
        mapping.addEvent (control::EventPtr (
            midi::MidiEvent (juce::MidiMessage::noteOn (1 + i / 100, i % 100, (juce::uint8)100),
                             midi::MidiEvent::Plain)
                .clone()));
        mapping.addCommand (control::ControlCommand (world.session.hold));
        set->insertMapping (mapping, midi_testing::RegisteredPresets::parameters ("Holder Button"), -1);
    }

    std::vector<juce::MidiMessage> messages;
    juce::Random random (200);
    for (int i = 0; i < 4096; ++i)
    {
        const auto index = random.nextInt (count);
        messages.push_back (
            juce::MidiMessage::noteOn (1 + index / 100, index % 100, (juce::uint8) (i % 2 == 0 ? 100 : 0)));
    }

    size_t next = 0;
    for (auto _ : state)
        devices.backend.deliver (pads, messages[next++ % messages.size()]);

    midi_bench::timeSteps (
        state, 20000, [&] (int i) { devices.backend.deliver (pads, messages[(size_t)i % messages.size()]); });
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_DeviceNoteToCommandThrough200Mappings);

} // namespace input_road_bench
