// The cost of one command: an integer pushed through an integer trigger into a sink whose handler
// counts, and a scratch trigger fed its seven values and then "input"; with the distribution per command
// and the heap allocations counted on the pushing thread.

#include "mapping/circuit/ActionTriggers.h"
#include "mapping/circuit/CommandSink.h"

#include "control/ControlAddress.h"

#include "mapping/bench/support/StepTiming.h"

#include <benchmark/benchmark.h>

namespace
{

// A trigger wired to a sink that counts the commands it is handed.
template <typename Trigger> struct CountingRig
{
    core::Ref<Trigger> trigger{new Trigger()};
    core::Ref<control::CommandSink> sink{new control::CommandSink()};
    long commands = 0;

    // Wires the trigger to the sink and gives it a complete command before the handler is
    // installed. With the handler last, anything sent during this setup could not enter the count,
    // which has to start at zero for checkOneCommandPerStep.
    explicit CountingRig (int32_t type)
    {
        trigger->findOutputPin ("output")->connect (sink->findInputPin ("input"));
        trigger->setPrototype (control::ControlCommand (
                                   control::ControlAddress (control::ControlAddress::controlTag, 1, 2, 0x21)),
                               false);
        trigger->findInputPin ("action")->setValueText (control::ControlAction::typeName (type), false);
        // The sink keeps working with the address of this counter, so the rig must stay where it
        // was built while commands are sent.
        sink->setCommandHandler (&mapping_bench::countCommand, &commands);
    }

    // Call it after the timed steps, when the iteration count is final. The test is for equality,
    // so both a lost command and a doubled one fail the run.
    void checkOneCommandPerStep (benchmark::State& state) const
    {
        if (commands != long (state.iterations()))
            state.SkipWithError ("the sink was not handed one command per step");
    }

    // The cast is unchecked: the caller must give the exact pin name, including spaces and
    // capitals as in "should Pitch Bend", and the type that pin really has.
    template <typename Pin> Pin* pin (const char* name) const
    {
        return static_cast<Pin*> (trigger->findInputPin (name));
    }
};

void IntegerThroughATriggerIntoASink (benchmark::State& state)
{
    CountingRig<control::IntegerActionTrigger> rig (control::ControlAction::Types::addInteger);
    auto* integer = rig.pin<mapping::IntPin> ("integer");

    mapping_bench::timeSteps (state, "Command",
                              [integer] (int step)
                              {
                                  // Keeps the integer between 0 and 63, so step 64 sends 0 again.
                                  // A value of 0 has to produce a command too, or the check at the
                                  // end fails.
                                  integer->value = step & 63;
                                  integer->traverse();
                              });
    rig.checkOneCommandPerStep (state);
}
BENCHMARK (IntegerThroughATriggerIntoASink)->Iterations (1 << 20);

void ScratchValuesThenInput (benchmark::State& state)
{
    CountingRig<control::ScratchActionTrigger> rig (control::ControlAction::Types::setScratch);
    auto* touch = rig.pin<mapping::LogicPin> ("touch");
    auto* move = rig.pin<mapping::LogicPin> ("move");
    auto* usePosition = rig.pin<mapping::LogicPin> ("usePosition");
    auto* speed = rig.pin<mapping::DoublePin> ("speed");
    auto* position = rig.pin<mapping::DoublePin> ("position");
    auto* timeStamp = rig.pin<mapping::DoublePin> ("timeStamp");
    auto* shouldPitchBend = rig.pin<mapping::LogicPin> ("should Pitch Bend");
    auto* input = rig.pin<mapping::TriggerPin> ("input");

    // The seven values may not send commands themselves, as the final check allows one per step.
    // Step 3 sets move and should Pitch Bend to true, speed to 1.5, position to 0.003 and
    // timeStamp to 0.03; step 2 has false, false, -0.5, 0.002 and 0.02.
    mapping_bench::timeSteps (state, "Command",
                              [=] (int step)
                              {
                                  const bool odd = (step & 1) != 0;
                                  touch->setValue (true);
                                  move->setValue (odd);
                                  usePosition->setValue (false);
                                  speed->value = odd ? 1.5 : -0.5;
                                  speed->traverse();
                                  position->value = step * 0.001;
                                  position->traverse();
                                  timeStamp->value = step * 0.01;
                                  timeStamp->traverse();
                                  shouldPitchBend->setValue (odd);
                                  // Comes last because this is the pin that sends the command,
                                  // which should carry the values set just above.
                                  input->trigger();
                              });
    rig.checkOneCommandPerStep (state);
}
BENCHMARK (ScratchValuesThenInput)->Iterations (1 << 20);

} // namespace
