// Start-up's registration of the mapping presets (with the shut-down that undoes it), and building one
// running circuit from the document of each registered MIDI preset.

#include "midi/MappingPresetRegistration.h"
#include "midi/MidiPresetCircuit.h"
#include "midi/MidiPresetRegistry.h"

#include <benchmark/benchmark.h>

namespace
{

// Registration and deletion are timed as one pair, while the registry's own deletion waits until
// after the loop and stays out of the figure.
void BM_RegisterAndDeleteMappingPresets (benchmark::State& state)
{
    for (auto _ : state)
    {
        torvane_engine::registerMappingPresets();
        benchmark::DoNotOptimize (midi::MidiPresetRegistry::getInstance().getCount());
        torvane_engine::deleteMappingSingletons();
    }
    midi::MidiPresetRegistry::deleteInstance();
}
BENCHMARK (BM_RegisterAndDeleteMappingPresets)->Unit (benchmark::kMillisecond);

// The presets are registered before the loop, so each timed pass covers making and destroying the
// parameters and circuits alone.
void BM_BuildOneCircuitPerMidiPreset (benchmark::State& state)
{
    torvane_engine::registerMappingPresets();
    auto& registry = midi::MidiPresetRegistry::getInstance();
    for (auto _ : state)
        for (int i = 0; i < registry.getCount(); ++i)
        {
            mapping::PresetParameters parameters;
            parameters.setPreset (registry.getAt (i));
            midi::MidiPresetCircuit circuit (parameters);
            benchmark::DoNotOptimize (circuit.getCommandSink());
        }
    state.counters["presets"] = registry.getCount();
    // The rate is per circuit, not per pass: 10 iterations over 50 presets count as 500 items. The
    // count has to be read here, because registry refers to the instance deleted below.
    state.SetItemsProcessed (state.iterations() * registry.getCount());
    torvane_engine::deleteMappingSingletons();
    midi::MidiPresetRegistry::deleteInstance();
}
BENCHMARK (BM_BuildOneCircuitPerMidiPreset)->Unit (benchmark::kMillisecond);

} // namespace
