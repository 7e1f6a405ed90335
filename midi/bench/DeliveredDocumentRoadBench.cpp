// A delivered controller document on a controller's whole input road: the "APC Mini" document read into an
// event mapping set over the real centre and alias registry (the Session's controls, the first pad column
// and a modifier; the document's other controls stand in as Session controls of their kind), then each event
// of every mapping that bound (its notes pressed and let go, its controllers swept through their range)
// delivered by the fake driver on the calling thread, as the driver does, through the input routing, the
// event queue and the document's own preset circuits with their stored options into the centre's
// performCommand. The mean, then each event timed one by one for the 99th percentile and the worst; items per
// second are events per second; "mappings" counts those that bound.

#include "midi/bench/support/StepTiming.h"

#include "midi/MidiEventMappingSet.h"
#include "midi/MidiEventQueue.h"
#include "midi/tests/support/MidiTableFixture.h"
#include "mididevices/MidiInputs.h"
#include "mididevices/tests/support/MidiTestDoubles.h"

#include "foundation/core/Ref.h"
#include "mapping/controllers/BuiltinDocuments.h"
#include "mapping/controllers/ControllerFactory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace delivered_document_road_bench
{

struct DeliveredDocumentRoad
{
    midi_testing::FakeDevices devices;
    const juce::String pads = devices.backend.plugInput ("Pads");
    midi_testing::MidiWorld world;
    core::Ref<midi::MidiEventMappingSet> set;
    const core::Ref<midi::MidiEventQueue> queue{new midi::MidiEventQueue()};
    std::vector<juce::MidiMessage> messages;
    int mappings = 0;

    explicit DeliveredDocumentRoad (const char* fileName)
    {
        midi::MidiInputs::getInstance().startPolling (true);
        set = new midi::MidiEventMappingSet (&world.centre,
                                             &midi::MidiInputs::getInstance().getRouting().getDeliveryLock());
        const auto* delivered = control::findBuiltinDocument (fileName);
        if (delivered == nullptr)
            return;
        const auto controller = control::ControllerFactory::getInstance().createBuiltinController (
            delivered->data, delivered->size);
        const auto* inputs = controller != nullptr ? controller->getDocument()->getInputMappings() : nullptr;
        if (inputs == nullptr)
            return;

        // Each control the world lacks (other columns, their volumes) stands in as a Session control of the
        // value kind its preset drives, so that every mapping binds with its own preset and options.
        for (const auto* mapping : inputs->getChildWithTagNameIterator ("mapping"))
        {
            const auto* preset = mapping->getChildByName ("preset");
            const bool fader = preset != nullptr && preset->getStringAttribute ("name").contains ("Fader");
            if (const auto* controls = mapping->getChildByName ("controls"))
                for (const auto* control : controls->getChildWithTagNameIterator ("control"))
                {
                    const auto alias = control->getStringAttribute ("alias");
                    control::ControlAddress found;
                    if (!world.aliases.findAddress (alias, found))
                        world.aliases.addAlias (alias, fader ? world.session.level : world.session.hold);
                }
        }
        if (!set->readMappings (*inputs, world.aliases))
            return;

        const auto& store = set->getMappingStore();
        mappings = store.getNumMappings();
        for (int i = 0; i < mappings; ++i)
            for (const auto& event : store.getMapping (i)->getEventMapping().getEvents())
            {
                const auto& message = static_cast<const midi::MidiEvent&> (*event).getMessage();
                if (message.isNoteOn())
                {
                    messages.push_back (juce::MidiMessage::noteOn (
                        message.getChannel(), message.getNoteNumber(), (juce::uint8)100));
                    messages.push_back (
                        juce::MidiMessage::noteOff (message.getChannel(), message.getNoteNumber()));
                }
                else if (message.isController())
                    for (int value = 0; value < 128; value += 16)
                        messages.push_back (juce::MidiMessage::controllerEvent (
                            message.getChannel(), message.getControllerNumber(), value));
            }

        queue->getOutputPin().connect (&set->getInputPin());
        queue->getMidiInputPin().setValueText ("Pads", true);
    }

    /** Delivers the message of that number on this thread, as the driver does. */
    void deliver (size_t number) { devices.backend.deliver (pads, messages[number % messages.size()]); }
};

void BM_DeliveredApcMiniEventToCommand (benchmark::State& state)
{
    DeliveredDocumentRoad road ("APC Mini.mappings");
    if (road.messages.empty() || midi::MidiInputs::getInstance().getInput ("Pads") == nullptr)
    {
        state.SkipWithError ("no mapping of the document bound, or the fake input was not registered");
        return;
    }

    size_t next = 0;
    for (auto _ : state)
        road.deliver (next++);

    midi_bench::timeSteps (state, 20000, [&] (int i) { road.deliver ((size_t)i); });
    state.counters["mappings"] = road.mappings;
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_DeliveredApcMiniEventToCommand);

} // namespace delivered_document_road_bench
