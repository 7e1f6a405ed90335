// The cost of the conversion paths of controller circuits: an encoder step through a 7-bit wrapping
// differentiator, an accumulator gate and an inverting factor into an integer trigger and a sink, and a
// fader value through a normal-to-integer mapping into an integer trigger and a sink; with the
// distribution per value and the heap allocations counted on the pushing thread.

#include "mapping/circuit/ActionTriggers.h"
#include "mapping/circuit/ArithmeticChips.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/NormalChips.h"

#include "control/ControlAddress.h"

#include "mapping/bench/support/StepTiming.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace
{

// Chips wired in a row, ending in an integer trigger whose commands a sink counts.
struct IntegerPath
{
    std::vector<core::Ref<mapping::Chip>> chips;
    core::Ref<control::IntegerActionTrigger> trigger{new control::IntegerActionTrigger()};
    core::Ref<control::CommandSink> sink{new control::CommandSink()};
    std::vector<std::pair<mapping::ChipPin*, mapping::ChipPin*>> wires;
    long commands = 0;

    explicit IntegerPath (std::vector<core::Ref<mapping::Chip>> row) : chips (std::move (row))
    {
        trigger->setPrototype (control::ControlCommand (
                                   control::ControlAddress (control::ControlAddress::controlTag, 1, 2, 0x21)),
                               false);
        trigger->findInputPin ("action")->setValueText (
            control::ControlAction::typeName (control::ControlAction::Types::addInteger), false);
        sink->setCommandHandler (&mapping_bench::countCommand, &commands);

        for (size_t i = 0; i + 1 < chips.size(); ++i)
            wire (chips[i]->findOutputPin (outputOf (*chips[i])), inputOf (*chips[i + 1]));
        wire (chips.back()->findOutputPin (outputOf (*chips.back())), trigger->findInputPin ("integer"));
        wire (trigger->findOutputPin ("output"), sink->findInputPin ("input"));
    }

    ~IntegerPath()
    {
        for (const auto& [from, to] : wires)
            from->disconnect (to);
    }

    mapping::ChipPin* first() const { return chips.front()->findInputPin ("input"); }

private:
    static const char* outputOf (mapping::Chip& chip)
    {
        return chip.findOutputPin ("outgoing") != nullptr ? "outgoing" : "output";
    }

    static mapping::ChipPin* inputOf (mapping::Chip& chip)
    {
        auto* incoming = chip.findInputPin ("incoming");
        return incoming != nullptr ? incoming : chip.findInputPin ("input");
    }

    void wire (mapping::ChipPin* from, mapping::ChipPin* to)
    {
        from->connect (to);
        wires.emplace_back (from, to);
    }
};

void EncoderStepThroughTheRelativePath (benchmark::State& state)
{
    core::Ref<mapping::Chip> invert (new mapping::IntegerFactor());
    invert->findInputPin ("factor")->setValueText ("-1", false);
    IntegerPath path ({core::Ref<mapping::Chip> (new mapping::MidiValueWrappingDifferenciation()),
                       core::Ref<mapping::Chip> (new mapping::IntegerAccumulatorGate()), invert});
    auto* encoder = static_cast<mapping::UnsignedCharPin*> (path.first());

    // The encoder turns one way by 3 a step, running round its 7-bit range: every step is sent.
    mapping_bench::timeSteps (state, "EncoderStep",
                              [encoder] (int step)
                              {
                                  encoder->value = static_cast<unsigned char> ((step * 3) & 127);
                                  encoder->traverse();
                              });

    if (path.commands != long (state.iterations()))
        state.SkipWithError ("the sink was not handed one command per encoder step");
}
BENCHMARK (EncoderStepThroughTheRelativePath)->Iterations (1 << 20);

void FaderValueThroughAMappingToIntegers (benchmark::State& state)
{
    IntegerPath path ({core::Ref<mapping::Chip> (new mapping::NormalMapToInteger())});
    auto* fader = static_cast<mapping::NormalPin*> (path.first());

    mapping_bench::timeSteps (state, "FaderValue",
                              [fader] (int step)
                              { fader->setValue (static_cast<double> (step & 127) / 127.0); });

    if (path.commands != long (state.iterations()))
        state.SkipWithError ("the sink was not handed one command per fader value");
}
BENCHMARK (FaderValueThroughAMappingToIntegers)->Iterations (1 << 20);

} // namespace
