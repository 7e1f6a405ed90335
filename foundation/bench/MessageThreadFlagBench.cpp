// Cost of the message thread's flag poll, which runs every few milliseconds for as long as the program has
// a flag: an idle poll (nothing raised since the last one) and a poll that finds one raised flag among the
// others. A running program holds about 150 flags, one per pad and a few more. Reported per poll.

#include "foundation/task/MessageThreadFlag.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

static void BM_MessageThreadFlagPoll (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const bool oneRaised = state.range (1) != 0;
    int runs = 0;
    std::vector<std::unique_ptr<task::MessageThreadFlag>> flags;

    for (int64_t i = 0; i < state.range (0); ++i)
        flags.push_back (std::make_unique<task::MessageThreadFlag> ([&runs] { ++runs; }));

    task::MessageThreadFlag::deliverAllNow();

    for (auto _ : state)
    {
        if (oneRaised)
            flags[flags.size() / 2]->raise();
        task::MessageThreadFlag::deliverAllNow();
    }

    benchmark::DoNotOptimize (runs);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_MessageThreadFlagPoll)->ArgNames ({"flags", "raised"})->Args ({150, 0})->Args ({150, 1});
