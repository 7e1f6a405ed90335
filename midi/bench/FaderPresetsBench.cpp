// Controller messages through the fader presets as a mapping table delivers them: "Direct Fader/Knob"
// (six chips) and "Inc.-Dec. Normal Fader/Knob" (twelve) with seven-bit values, and the direct preset with
// the pairs of a fourteen-bit fader. Beside the mean, each case is timed one by one for the 99th
// percentile and the worst, and allocations per message are counted.

#include "midi/bench/support/StepTiming.h"
#include "midi/MidiChipClasses.h"
#include "midi/MidiFaderKnobPresets.h"
#include "midi/MidiInputMappings.h"

#include "control/EventPtr.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/presets/PresetCircuit.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace
{

void countFaderCommand (const control::ControlCommand&, void* counter)
{
    ++*static_cast<long*> (counter);
}

void noTakeOverReset (const control::ControlAddress&, void*) {}

/** Plays the messages, in turn, through a table that maps the first one with the preset. */
void playThrough (benchmark::State& state, midi::MidiMappingPreset* made,
                  const std::vector<midi::MidiEvent>& messages)
{
    mapped::Plugin::addChipClassProvider (&midi::registerMidiChipClasses);
    {
        mapped::Plugin plugin;
        mapping::PresetCircuit::setPlugin (&plugin);
        {
            core::Ref<midi::MidiMappingPreset> preset (made);
            mapping::PresetParameters parameters;
            parameters.setPreset (preset.get());
            long commands = 0;
            midi::MidiInputMappings table (&countFaderCommand, &commands, &noTakeOverReset);
            control::EventMapping mapping;
            mapping.addEvent (control::EventPtr (messages.front().clone()));
            mapping.addCommand (control::ControlCommand (
                control::ControlAddress (control::ControlAddress::controlTag, 2, 1, 0, 5)));
            table.addMapping (mapping, -1, parameters);

            const auto count = messages.size();
            size_t next = 0;
            for (auto _ : state)
            {
                table.processEvent (messages[next], false);
                next = next + 1 == count ? 0 : next + 1;
                benchmark::DoNotOptimize (commands);
            }
            midi_bench::timeSteps (state, 20000,
                                   [&] (int i) { table.processEvent (messages[size_t (i) % count], false); });
            state.SetItemsProcessed (state.iterations());
            table.clear();
        }
        mapping::PresetCircuit::setPlugin (nullptr);
    }
    mapped::Plugin::removeChipClassProvider (&midi::registerMidiChipClasses);
}

std::vector<midi::MidiEvent> sweep()
{
    std::vector<midi::MidiEvent> messages;
    for (int value = 0; value < 128; ++value)
        messages.emplace_back (juce::MidiMessage::controllerEvent (1, 7, value), midi::MidiEvent::Plain);
    return messages;
}

void BM_ControllerThroughDirectFader (benchmark::State& state)
{
    playThrough (state, new midi::DirectFaderKnobPreset (lube::Id (10)), sweep());
}
BENCHMARK (BM_ControllerThroughDirectFader);

void BM_ControllerThroughIncDecNormalFader (benchmark::State& state)
{
    playThrough (state, new midi::IncDecFaderKnobPreset (lube::Id (20)), sweep());
}
BENCHMARK (BM_ControllerThroughIncDecNormalFader);

void BM_FourteenBitPairThroughDirectFader (benchmark::State& state)
{
    std::vector<midi::MidiEvent> messages;
    for (int value = 0; value < 16384; value += 37)
    {
        const midi::MidiEvent coarse (juce::MidiMessage::controllerEvent (1, 7, value >> 7),
                                      midi::MidiEvent::HiResCoarse);
        messages.emplace_back (juce::MidiMessage::controllerEvent (1, 39, value & 0x7f), coarse);
    }
    playThrough (state, new midi::DirectFaderKnobPreset (lube::Id (10)), messages);
}
BENCHMARK (BM_FourteenBitPairThroughDirectFader);

} // namespace
