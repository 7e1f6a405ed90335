// The cost of routing: a press and a release through a held-button circuit (edge chips, an action
// trigger, an open command gate into a sink, and a metronome started and stopped on a timer that never
// ticks), and one command through a command gate and through a synced switch; with the distribution per
// step and the heap allocations counted on the pushing thread.

#include "mapping/circuit/ActionTriggers.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/GateChips.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/circuit/ToTrigger.h"

#include "control/ControlAddress.h"

#include "mapping/bench/support/StepTiming.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace
{

using control::ControlCommandPin;

// A timer that only remembers whether it runs: the metronome is started and stopped, never called back.
class IdleTimer : public mapping::TimerSeam
{
public:
    double now() override { return 0.0; }
    void start (juce::Timer&, int) override { running = true; }
    void stop (juce::Timer&) override { running = false; }
    bool isRunning (const juce::Timer&) override { return running; }

private:
    bool running = false;
};

// A chip that only owns the button's state pin.
class Button : public mapping::Chip
{
public:
    mapping::LogicPin* const state = new mapping::LogicPin (this);
    Button() { addOutputPin ("state", state); }
    void process (mapping::ChipPin*) override {}
};

control::ControlCommand someCommand (int number)
{
    return control::ControlCommand (
        control::ControlAddress (control::ControlAddress::controlTag, 1, 2, number));
}

void PressAndReleaseThroughAHeldButton (benchmark::State& state)
{
    core::Ref<Button> button (new Button());
    core::Ref<mapping::LogicOn> press (new mapping::LogicOn());
    core::Ref<mapping::LogicOff> release (new mapping::LogicOff());
    core::Ref<control::NullaryActionTrigger> action (new control::NullaryActionTrigger());
    core::Ref<mapping::Metronom> metronom (new mapping::Metronom());
    core::Ref<mapping::Gate<ControlCommandPin>> gate (new mapping::Gate<ControlCommandPin>());
    core::Ref<control::CommandSink> sink (new control::CommandSink());
    IdleTimer timer;
    long commands = 0;

    metronom->setTimerSeam (&timer);
    action->setPrototype (someCommand (7), false);
    gate->findInputPin ("forward")->setValueText ("on", false);
    metronom->findInputPin ("Start Time")->setValueText ("500", false);
    metronom->findInputPin ("Repeat Time")->setValueText ("50", false);
    sink->setCommandHandler (&mapping_bench::countCommand, &commands);

    const std::vector<std::pair<mapping::ChipPin*, mapping::ChipPin*>> wires = {
        {button->state, press->findInputPin ("input")},
        {button->state, release->findInputPin ("input")},
        {press->findOutputPin ("output"), action->findInputPin ("input")},
        {press->findOutputPin ("output"), metronom->findInputPin ("Start")},
        {release->findOutputPin ("output"), metronom->findInputPin ("Stop")},
        {action->findOutputPin ("output"), gate->findInputPin ("incoming")},
        {metronom->findOutputPin ("Trigger"), gate->findInputPin ("clone")},
        {gate->findOutputPin ("outgoing"), sink->findInputPin ("input")},
    };
    for (const auto& [from, to] : wires)
        from->connect (to);

    auto* pressed = button->state;
    mapping_bench::timeSteps (state, "PressAndRelease",
                              [pressed] (int)
                              {
                                  pressed->setValue (true);
                                  pressed->setValue (false);
                              });

    if (commands != long (state.iterations()))
        state.SkipWithError ("the sink was not handed one command per press");

    for (const auto& [from, to] : wires)
        from->disconnect (to);
}
BENCHMARK (PressAndReleaseThroughAHeldButton)->Iterations (1 << 20);

// A command chip whose output feeds a counting sink; each step pushes the given inputs in turn.
template <typename CommandChip>
void commandsThrough (benchmark::State& state, const char* output, const std::vector<const char*>& inputs,
                      const char* forward)
{
    core::Ref<CommandChip> chip (new CommandChip());
    core::Ref<control::CommandSink> sink (new control::CommandSink());
    long commands = 0;
    sink->setCommandHandler (&mapping_bench::countCommand, &commands);
    chip->findOutputPin (output)->connect (sink->findInputPin ("input"));
    if (forward != nullptr)
        chip->findInputPin (forward)->setValueText ("on", false);

    std::vector<ControlCommandPin*> pins;
    for (const auto* name : inputs)
        pins.push_back (dynamic_cast<ControlCommandPin*> (chip->findInputPin (name)));
    auto* selector = chip->findInputPin ("on");
    const auto command = someCommand (3);

    mapping_bench::timeSteps (state, "Command",
                              [&] (int)
                              {
                                  for (auto* pin : pins)
                                      pin->setCommand (command, true);
                                  if (forward == nullptr)
                                      selector->traverse();
                              });

    if (commands != long (state.iterations()))
        state.SkipWithError ("the sink was not handed one command per step");
}

void CommandThroughAnOpenGate (benchmark::State& state)
{
    commandsThrough<mapping::Gate<ControlCommandPin>> (state, "outgoing", {"incoming"}, "forward");
}
BENCHMARK (CommandThroughAnOpenGate)->Iterations (1 << 20);

void CommandThroughASyncedSwitch (benchmark::State& state)
{
    commandsThrough<mapping::SyncedInputsSwitch<ControlCommandPin>> (state, "output", {"inputOn"}, nullptr);
}
BENCHMARK (CommandThroughASyncedSwitch)->Iterations (1 << 20);

} // namespace
