// The cost of circuits built by the mapped engine: a 12-object held-button circuit (a press starts the
// auto-repeat metronome and sends a command, every repeat re-sends it, the release stops it and sends
// another) read from its document, with its chips created, wired and given their port values; one press
// with three repeats and the release pushed through it; and constructing the plugin with its prototypes.

#include "mapping/mapped/Plugin.h"
#include "mapping/tests/support/SteppedTimer.h"

#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/TimerChip.h"
#include "mapping/graph/GraphPluginFactory.h"
#include "mapping/graph/GraphXmlReader.h"

#include "mapping/bench/support/HeldButtonDocument.h"
#include "mapping/bench/support/StepTiming.h"

#include <benchmark/benchmark.h>

namespace
{

using mapping_bench::heldButton;

void BuildAHeldButtonCircuitFromItsDocument (benchmark::State& state)
{
    mapped::Plugin plugin;
    graph::SingleGraphPluginFactory factory (&plugin);
    bool allBuilt = true;

    mapping_bench::timeSteps (state, "Build",
                              [&] (int)
                              {
                                  graph::GraphXmlReader reader (&factory);
                                  allBuilt = reader.readText (heldButton) && reader.getProblems().isEmpty() &&
                                             reader.getGraph()->getNumFlowConnections() == 15 && allBuilt;
                              });
    if (!allBuilt)
        state.SkipWithError ("a read did not build the whole circuit");
}
BENCHMARK (BuildAHeldButtonCircuitFromItsDocument)->Iterations (1 << 12);

void PressThroughAHeldButtonCircuit (benchmark::State& state)
{
    mapped::Plugin plugin;
    graph::SingleGraphPluginFactory factory (&plugin);
    graph::GraphXmlReader reader (&factory);
    if (!reader.readText (heldButton) || !reader.getProblems().isEmpty())
    {
        state.SkipWithError ("the circuit did not build");
        return;
    }

    auto graph = reader.getGraph();
    auto* input = static_cast<mapping::Chip*> (graph->findObjectByName ("event-0")->getEngineObject())
                      ->findInputPin ("input");
    auto* repeat = dynamic_cast<mapping::TimerChip*> (
        static_cast<mapping::Chip*> (graph->findObjectByName ("repeat")->getEngineObject()));
    auto* sink = dynamic_cast<control::CommandSink*> (
        static_cast<mapping::Chip*> (graph->findObjectByName ("command")->getEngineObject()));
    mapping_testing::SteppedTimer timer;
    timer.starts.reserve (static_cast<size_t> (state.max_iterations) * 8); // its log stays off the count
    repeat->setTimerSeam (&timer);

    const juce::String on ("on"), off ("off");
    long commands = 0;
    sink->setCommandHandler (&mapping_bench::countCommand, &commands);

    mapping_bench::timeSteps (state, "Press",
                              [&] (int)
                              {
                                  input->setValueText (on, true);
                                  timer.advanceTo (*repeat, timer.clock + 700.0);
                                  input->setValueText (off, true);
                              });

    sink->clearCommandHandler();
    state.counters["commandsPerPress"] =
        static_cast<double> (commands) / static_cast<double> (state.iterations());
}
BENCHMARK (PressThroughAHeldButtonCircuit)->Iterations (1 << 16);

void ConstructThePluginWithItsPrototypes (benchmark::State& state)
{
    mapping_bench::timeSteps (state, "Construct", [] (int) { mapped::Plugin plugin; });
}
BENCHMARK (ConstructThePluginWithItsPrototypes)->Iterations (1 << 10);

} // namespace
