// MIDI through a preset circuit: an event enters "event-0", the dispatch chip turns it into a logic value,
// a logic action trigger builds the command and the sink hands it to a counting handler. And the outgoing
// side: 64 messages added to a buffer pin and flushed to a connected input. Beside the mean, each case is
// timed one by one for the 99th percentile and the worst, and allocations per event are counted.

#include "midi/bench/support/StepTiming.h"
#include "midi/MidiBufferPin.h"
#include "midi/MidiChipClasses.h"
#include "midi/MidiMappingPreset.h"
#include "midi/MidiPresetCircuit.h"

#include "control/EventPtr.h"
#include "mapping/mapped/Plugin.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// The graph is a straight chain of four chips, from the event source through the dispatch and the
// action trigger to the command sink. BenchPreset wraps it, and the first benchmark binds a
// mapping to a circuit made from that preset and feeds it presses and releases. The second
// benchmark uses no graph: it connects a bare output pin to a BufferReader and times whole bursts.
// Both run their single timed steps after the main loop, over the same objects.
const char* const buttonDocument = R"(<graph plugin="mapped" name="button">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="2" name="dispatch" classname="MidiEventDispatch"/>
    <object id="3" name="action-0" classname="LogicActionTrigger"><port name="action" value="SetLogic"/></object>
    <object id="4" name="command" classname="CommandSink"/>
  </objects>
  <flow-connections>
    <connection id="10" source-object-id="1" source-name="output" destination-object-id="2" destination-name="incoming"/>
    <connection id="11" source-object-id="2" source-name="logic" destination-object-id="3" destination-name="logic"/>
    <connection id="12" source-object-id="3" source-name="output" destination-object-id="4" destination-name="input"/>
  </flow-connections>
</graph>)";

// The least a preset needs to carry the graph. It reports no options, so saving and loading have
// nothing to do and there is no editor to create.
class BenchPreset : public midi::MidiMappingPreset
{
public:
    BenchPreset() : MidiMappingPreset ("Bench Button", lube::Id (1), buttonDocument) {}
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 2; }
    int getOptionCount() const override { return 0; }
    void saveParameters (mapping::PresetParameters&) override {}
    void loadParameters (const mapping::PresetParameters&) override {}
    mapping::MappingOptionEditor* createOptionEditor (int) override { return nullptr; }
};

void countCommand (const control::ControlCommand&, void* counter)
{
    ++*static_cast<long*> (counter);
}

void BM_NoteThroughButtonCircuit (benchmark::State& state)
{
    // Set up from the outside in: chip classes, plugin, then the plugin pointer for preset
    // circuits. The nested scopes undo this in reverse, so circuit and preset are gone before the
    // pointer is cleared, and the plugin before its chip classes are removed.
    mapped::Plugin::addChipClassProvider (&midi::registerMidiChipClasses);
    {
        mapped::Plugin plugin;
        mapping::PresetCircuit::setPlugin (&plugin);
        {
            core::Ref<BenchPreset> preset (new BenchPreset());
            mapping::PresetParameters parameters;
            parameters.setPreset (preset.get());
            midi::MidiPresetCircuit circuit (parameters);

            const midi::MidiEvent press (juce::MidiMessage::noteOn (1, 60, juce::uint8 (100)),
                                         midi::MidiEvent::Plain);
            // A note-on with velocity 0 counts as a release in MIDI. It has the same note and
            // channel as the press, the only event the mapping is given.
            const midi::MidiEvent release (juce::MidiMessage::noteOn (1, 60, juce::uint8 (0)),
                                           midi::MidiEvent::Plain);
            control::EventMapping mapping;
            mapping.addEvent (control::EventPtr (press.clone()));
            mapping.addCommand (control::ControlCommand (
                control::ControlAddress (control::ControlAddress::controlTag, 2, 1, 0, 5)));
            circuit.bind (mapping);
            long commands = 0;
            circuit.setCommandHandler (&countCommand, &commands);

            bool down = false;
            for (auto _ : state)
            {
                // The flag flips before it is tested, so the first event is a press and the two
                // then alternate. Repeating one of them would not switch the logic value back and
                // forth.
                circuit.process ((down = !down) ? press : release, 0);
                benchmark::DoNotOptimize (commands);
            }
            midi_bench::timeSteps (state, 20000,
                                   [&] (int i) { circuit.process (i % 2 == 0 ? press : release, 0); });
            state.SetItemsProcessed (state.iterations());
            // The counter is declared after the circuit and so dies before it. Clearing the
            // handler keeps the circuit from holding a pointer to a dead variable.
            circuit.clearCommandHandler();
        }
        mapping::PresetCircuit::setPlugin (nullptr);
    }
    mapped::Plugin::removeChipClassProvider (&midi::registerMidiChipClasses);
}
BENCHMARK (BM_NoteThroughButtonCircuit);

// Stands in for a connected device: it adds up the events in its one input pin's buffer each time
// it is processed, so the pin argument can be ignored.
class BufferReader : public mapping::Chip
{
public:
    BufferReader() : input (new midi::MidiBufferPin (this)) { addInputPin ("midiBuffer", input, {}); }
    void process (mapping::ChipPin*) override { received += input->getBuffer().getNumEvents(); }
    midi::MidiBufferPin* const input;
    long received = 0;
};

void BM_AddAndFlush64Messages (benchmark::State& state)
{
    midi::MidiBufferPin output (nullptr);
    core::Ref<BufferReader> reader (new BufferReader());
    output.markAsOutput();
    output.connect (reader->input);

    std::vector<juce::MidiMessage> messages;
    for (int i = 0; i < 64; ++i)
        messages.push_back (juce::MidiMessage::controllerEvent (1, i, i));

    // The first 63 messages only gather in the pin. The flag is set just for the last one, so a
    // single flush hands over all 64, and it is reset so that the next burst gathers again.
    // Leaving it set would flush message by message.
    auto burst = [&]
    {
        for (int i = 0; i < 63; ++i)
            output.addMessage (messages[size_t (i)]);
        output.immediateFlush = true;
        output.addMessage (messages[63]);
        output.immediateFlush = false;
    };

    for (auto _ : state)
        burst();
    // One step is a whole burst, so the percentile and the worst are for 64 messages, while the
    // item rate below counts single messages.
    midi_bench::timeSteps (state, 2000, [&] (int) { burst(); });
    state.SetItemsProcessed (state.iterations() * 64);
    // The reader is declared after the output pin and is released first, so the pin has to let go
    // of the reader's input before that.
    output.disconnect (reader->input);
}
BENCHMARK (BM_AddAndFlush64Messages);

} // namespace
