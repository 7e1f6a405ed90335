// A 260 KB MIDI controller document loaded and saved, beside xmllint --noout on the same file in the same
// run (the counter "ratioToXmllint" is load and save over one xmllint run); and 1,000 controllers added to
// a list, once with free ids and once all with one id, so that every add renumbers.

#include "control/XmlControllerDocument.h"
#include "foundation/bench/support/RunStatistics.h"
#include "foundation/bench/support/XmllintTiming.h"
#include "mapping/controllers/BuiltinDocuments.h"
#include "mapping/controllers/ControllerList.h"
#include "mapping/tests/support/ControllerFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{

// The APC Mini document with its mappings repeated until the file passes 260 KB.
juce::File largeDocument (const juce::TemporaryFile& temporary)
{
    const auto* mini = control::findBuiltinDocument ("APC Mini.mappings");
    auto root = juce::parseXML (juce::String::fromUTF8 (mini->data, mini->size));
    auto* inputs =
        root->getChildByName ("controller")->getChildByName ("mappings")->getChildByName ("input-mappings");
    // A deep copy taken before the loop. Iterating over the live element while appending to it
    // would keep finding the new children and never finish.
    const auto original = *inputs;

    // The file does not exist at first, so its size is 0 and the body runs at least once. Each
    // pass appends one more set of the original mappings, then the loop's last clause rewrites the
    // whole file, and the new size decides whether another pass is needed. The limit is 266,240
    // bytes.
    for (const auto& file = temporary.getFile(); file.getSize() < 260 * 1024; root->writeTo (file))
        for (const auto* mapping : original.getChildIterator())
            inputs->addChildElement (new juce::XmlElement (*mapping));

    return temporary.getFile();
}

// Uses a steady clock, so a change of the system time during the work can't distort the result.
double secondsOf (const std::function<void()>& work)
{
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
}

void BM_LoadAndSaveOf260KBDocument (benchmark::State& state)
{
    const juce::TemporaryFile temporary (".mappings");
    const auto file = largeDocument (temporary);
    const juce::TemporaryFile saved (".mappings");
    double documentSeconds = 0;
    long runs = 0;

    for (auto _ : state)
    {
        documentSeconds += secondsOf (
            [&]
            {
                // A new document in every run, so each load starts from an empty state; its
                // construction and destruction are part of the measured time. Saving goes to a
                // second file, which leaves the loaded one unchanged for the next run and for
                // xmllint.
                control::XmlControllerDocument document (control::midiController);
                benchmark::DoNotOptimize (document.loadDocument (file).wasOk());
                benchmark::DoNotOptimize (document.saveDocument (saved.getFile()).wasOk());
            });
        ++runs;
    }

    const auto lintSeconds = bench_support::xmllintMeanSeconds (file, 5);
    // Tested before the division below, which needs a positive time.
    if (lintSeconds <= 0.0)
    {
        state.SkipWithError ("xmllint did not run");
        return;
    }

    state.counters["fileKB"] = double (file.getSize()) / 1024.0;
    // Mean seconds of one load and save over mean seconds of one xmllint run: 12 ms against 4 ms
    // would give 3.
    state.counters["ratioToXmllint"] = (documentSeconds / double (runs)) / lintSeconds;
}
// The statistics are computed over the five repetitions, not over single iterations.
BENCHMARK (BM_LoadAndSaveOf260KBDocument)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (5)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);

// Argument 0 gives the ids 1 to 1000, argument 1 gives id 1 to all the controllers.
void BM_AddThousandControllers (benchmark::State& state)
{
    const bool sameId = state.range (0) != 0;
    std::vector<core::Ref<control::Controller>> controllers;

    for (uint32_t i = 0; i < 1000; ++i)
        controllers.push_back (controller_testing::plain (sameId ? 1 : i + 1));

    for (auto _ : state)
    {
        state.PauseTiming();

        // The controllers are reused between iterations, and the adds of the previous one may have
        // renumbered them. Without this reset, the case with equal ids would have real collisions
        // in the first iteration only.
        for (uint32_t i = 0; i < 1000; ++i)
            controllers[i]->getDocument()->setId (sameId ? 1 : i + 1);

        control::ControllerList list;
        state.ResumeTiming();

        for (const auto& controller : controllers)
            list.add (controller, false, false, false);

        benchmark::DoNotOptimize (list.getNumControllers (true));
        state.PauseTiming();
        // Cleared while the clock is stopped, because the list's destructor runs at the end of the
        // scope, after timing has resumed. It then has no controllers left to release.
        list.clear();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_AddThousandControllers)
    ->Arg (0)
    ->Arg (1)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (5)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);

} // namespace
