// Jog wheel messages at 1 kHz through the "Touch" preset, as a mapping table delivers them: each movement
// restarts the stop timer, steps the jog handler and sends one SetScratch command. The timers run on a
// seam that reads the real clock and only counts starts (this executable has no message loop), so the
// figures are the circuit's own cost. Beside the mean, each message is timed for the 99th percentile and
// the worst, and allocations per message are counted.

#include "midi/bench/support/StepTiming.h"
#include "midi/JogHandlers.h"
#include "midi/MidiChipClasses.h"
#include "midi/MidiInputMappings.h"
#include "midi/MidiJogPresets.h"

#include "control/EventPtr.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/graph/GraphModel.h"
#include "mapping/graph/GraphObjectModel.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/presets/PresetCircuit.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace jog_bench
{

class CountingSeam final : public mapping::TimerSeam
{
public:
    long starts = 0;
    double now() override { return juce::Time::getMillisecondCounterHiRes(); }
    void start (juce::Timer&, int) override { ++starts; }
    void stop (juce::Timer&) override {}
    bool isRunning (const juce::Timer&) override { return false; }
};

void countScratch (const control::ControlCommand& command, void* counter)
{
    if (command.getAction().getArgumentRef().isScratch())
        ++*static_cast<long*> (counter);
}

void noTakeOverReset (const control::ControlAddress&, void*) {}

midi::MidiEvent at (const juce::MidiMessage& message, double ms)
{
    auto stamped = message;
    stamped.setTimeStamp (ms / 1000.0);
    return midi::MidiEvent (stamped, midi::MidiEvent::Plain);
}

template <typename ChipType> ChipType* chipOf (midi::MidiInputMappings& table, const char* name)
{
    const auto object = table.getMapping (0)->getCircuit().getGraph()->findObjectByName (name);
    return dynamic_cast<ChipType*> (static_cast<mapping::Chip*> (object->getEngineObject()));
}

void BM_JogEventThroughTouchToSetScratch (benchmark::State& state)
{
    mapped::Plugin::addChipClassProvider (&midi::registerMidiChipClasses);
    {
        mapped::Plugin plugin;
        mapping::PresetCircuit::setPlugin (&plugin);
        {
            core::Ref<midi::MidiMappingPreset> preset (new midi::TouchTickJogPreset (lube::Id (16)));
            for (int i = 0; i < preset->getOptionCount(); ++i)
                preset->getOrCreateOptionEditor (i);
            mapping::PresetParameters parameters;
            parameters.setPreset (preset.get());
            preset->saveParameters (parameters);

            long scratches = 0;
            midi::MidiInputMappings table (&countScratch, &scratches, &noTakeOverReset);
            const auto touch = juce::MidiMessage::noteOn (1, 36, juce::uint8 (127));
            const auto turn = juce::MidiMessage::controllerEvent (1, 20, 65);
            control::EventMapping mapping;
            mapping.addEvent (control::EventPtr (at (touch, 0).clone()));
            mapping.addEvent (control::EventPtr (at (turn, 0).clone()));
            mapping.addCommand (control::ControlCommand (
                control::ControlAddress (control::ControlAddress::controlTag, 2, 1, 0, 5)));
            table.addMapping (mapping, -1, parameters);

            CountingSeam seam;
            chipOf<mapping::Metronom> (table, "stop timer")->setTimerSeam (&seam);
            chipOf<midi::JogHandler> (table, "jog")->setTimerSeam (&seam);

            // One message per millisecond of event time.
            constexpr int count = 1 << 14;
            std::vector<midi::MidiEvent> turns;
            turns.reserve (count);
            for (int i = 0; i < count; ++i)
                turns.push_back (at (turn, 1001.0 + i));
            table.processEvent (at (touch, 1000.0), false);

            size_t next = 0;
            for (auto _ : state)
            {
                table.processEvent (turns[next], false);
                next = (next + 1) % count;
                benchmark::DoNotOptimize (scratches);
            }
            midi_bench::timeSteps (state, 20000,
                                   [&] (int i) { table.processEvent (turns[size_t (i) % count], false); });
            state.counters["scratches_per_event"] = double (scratches) / double (state.iterations() + 20000);
            state.SetItemsProcessed (state.iterations());
            chipOf<mapping::Metronom> (table, "stop timer")->setTimerSeam (nullptr);
            chipOf<midi::JogHandler> (table, "jog")->setTimerSeam (nullptr);
            table.clear();
            preset->clearOptionEditors();
        }
        mapping::PresetCircuit::setPlugin (nullptr);
    }
    mapped::Plugin::removeChipClassProvider (&midi::registerMidiChipClasses);
}
BENCHMARK (BM_JogEventThroughTouchToSetScratch)->Unit (benchmark::kMicrosecond);

} // namespace jog_bench
