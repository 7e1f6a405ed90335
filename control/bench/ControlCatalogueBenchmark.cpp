// Look-up by address in a large catalogue: every command and every posted state finds its control this
// way, on the MIDI, OSC and audio threads, while the catalogue may still be growing.

#include "control/OldControlRegistry.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int catalogueBenchEntries = 50000;

// Unique addresses spread over 40 families and 64 devices, as a large program registers them.
control::ControlAddress catalogueBenchAddress (int i)
{
    return control::ControlAddress (control::ControlAddress::controlTag, (uint32_t)(1 + i % 40),
                                    (uint32_t)(1 + (i / 40) % 64), (uint32_t)(1 + i / 2560));
}

struct CatalogueBenchData
{
    CatalogueBenchData()
    {
        for (int i = 0; i < catalogueBenchEntries; ++i)
        {
            control::ControlEntry entry;
            entry.info.address = catalogueBenchAddress (i);
            entry.info.name = "Control" + juce::String (i);
            entry.info.owner = "Owner" + juce::String (i % 40);
            catalogue.add (entry);
            lookups.push_back (entry.info.address);
        }
        std::shuffle (lookups.begin(), lookups.end(), std::mt19937 (42));
    }

    // The catalogue's merge timer needs JUCE's message manager, created first.
    juce::ScopedJuceInitialiser_GUI juce;
    control::OldControlRegistry catalogue;
    std::vector<control::ControlAddress> lookups;
};

CatalogueBenchData& catalogueBenchData()
{
    static CatalogueBenchData data;
    return data;
}

void BM_CatalogueFindByAddress (benchmark::State& state)
{
    auto& data = catalogueBenchData();
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (data.catalogue.findByAddress (data.lookups[next]));
        next = next + 1 == data.lookups.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_CatalogueFindByAddressMissing (benchmark::State& state)
{
    auto& data = catalogueBenchData();
    uint32_t id = 0;
    for (auto _ : state)
    {
        control::ControlAddress missing (control::ControlAddress::controlTag, 41, 1, 1 + (id++ & 1023));
        benchmark::DoNotOptimize (data.catalogue.findByAddress (missing));
    }
    state.SetItemsProcessed (state.iterations());
}

BENCHMARK (BM_CatalogueFindByAddress)->Threads (1)->Threads (4);
BENCHMARK (BM_CatalogueFindByAddressMissing);
} // namespace
