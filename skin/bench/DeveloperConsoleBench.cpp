// The developer console under load: lines logged from four threads until every one shows in the log, and
// a search typed into the search field over a long log.

#include "skin/layout/DeveloperConsole.h"
#include "skin/tools/CustomToolbarTextEditor.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace console_bench
{
// The console of the process, automatic showing off; the developer window and console go with the JUCE of
// the benchmark.
struct BenchConsole
{
    BenchConsole()
    {
        console = maquillage::DeveloperConsole::getInstance();
        console->setAutoShow (false);
        console->clear();
    }

    int lineCount() const { return console->getOutput().getTotalNumChars(); }

    skin_bench::BenchGui gui;
    maquillage::DeveloperConsole* console = nullptr;
};

// Arg: lines per thread. Reported as lines per second, posting and showing included.
void BM_ConsoleLinesFromFourThreads (benchmark::State& state)
{
    BenchConsole bench;
    const auto linesEach = (int)state.range (0);
    const juce::String line ("a line logged by a worker thread, level 1");
    const auto expectedChars = 4 * linesEach * (line.length() + 1);

    for (auto _ : state)
    {
        bench.console->clear();
        std::vector<std::thread> workers;

        for (int t = 0; t < 4; ++t)
            workers.emplace_back (
                [&]
                {
                    for (int i = 0; i < linesEach; ++i)
                        maquillage::DeveloperConsole::logLine (line, 1);
                });

        for (auto& worker : workers)
            worker.join();

        while (bench.lineCount() < expectedChars)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    state.SetItemsProcessed ((int64_t)state.iterations() * 4 * linesEach);
}
BENCHMARK (BM_ConsoleLinesFromFourThreads)->Arg (250)->Unit (benchmark::kMillisecond)->UseRealTime();

// The searched text sits on the last line, so the whole log is read. Arg: lines in the log.
void BM_ConsoleSearch (benchmark::State& state)
{
    BenchConsole bench;
    const auto kLines = (int)state.range (0);
    juce::String log;

    for (int i = 0; i < kLines; ++i)
        log << "log line " << i << " of the skin engine\n";

    log << "needle\n";
    bench.console->getOutput().setText (log, false);
    auto& search =
        dynamic_cast<maquillage::CustomToolbarTextEditor&> (*bench.console->getToolbar().getItemComponent (2))
            .getEditor();

    bool found = false;

    for (auto _ : state)
    {
        search.setText ("needle", false);
        bench.console->textEditorTextChanged (search);
        found = !bench.console->getLastMatch().isEmpty();
        search.setText ({}, false);
        bench.console->textEditorTextChanged (search);
    }

    if (!found)
        state.SkipWithError ("the search found nothing");
}
BENCHMARK (BM_ConsoleSearch)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);
} // namespace console_bench
