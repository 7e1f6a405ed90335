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

#include "mapping/bench/support/StepTiming.h"

#include <benchmark/benchmark.h>

namespace
{

const char* const heldButton = R"(<graph plugin="mapped" name="held-button">
  <objects>
    <object id="1" name="event-0" classname="LogicFilter"/>
    <object id="2" name="press" classname="LogicOn"/>
    <object id="3" name="release" classname="LogicOff"/>
    <object id="4" name="repeat" classname="Metronom">
      <port name="Start Time" value="500"/><port name="Repeat Time" value="100"/><port name="Repeat Acceleration" value="0"/>
    </object>
    <object id="5" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/></object>
    <object id="6" name="gate" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="7" name="held" classname="LogicInvert"><port name="on" value="off"/></object>
    <object id="8" name="action-1" classname="ActionTrigger"><port name="action" value="Reset"/></object>
    <object id="9" name="switch" classname="SwitchCommand"/>
    <object id="10" name="release-gate" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="12" name="source" classname="CommandSource"/>
  </objects>
  <flow-connections>
    <connection id="20" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
    <connection id="21" source-object-id="1" source-name="output" destination-object-id="3" destination-name="input"/>
    <connection id="22" source-object-id="1" source-name="output" destination-object-id="7" destination-name="input"/>
    <connection id="23" source-object-id="2" source-name="output" destination-object-id="4" destination-name="Start"/>
    <connection id="24" source-object-id="2" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="25" source-object-id="3" source-name="output" destination-object-id="4" destination-name="Stop"/>
    <connection id="26" source-object-id="3" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="27" source-object-id="4" source-name="Trigger" destination-object-id="6" destination-name="clone"/>
    <connection id="28" source-object-id="5" source-name="output" destination-object-id="6" destination-name="incoming"/>
    <connection id="29" source-object-id="6" source-name="outgoing" destination-object-id="9" destination-name="inputOn"/>
    <connection id="30" source-object-id="7" source-name="output" destination-object-id="9" destination-name="on"/>
    <connection id="31" source-object-id="8" source-name="output" destination-object-id="10" destination-name="incoming"/>
    <connection id="32" source-object-id="10" source-name="outgoing" destination-object-id="9" destination-name="inputOff"/>
    <connection id="33" source-object-id="9" source-name="output" destination-object-id="11" destination-name="input"/>
    <connection id="34" source-object-id="12" source-name="output" destination-object-id="11" destination-name="input"/>
  </flow-connections>
</graph>)";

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
