// The cost of pushing one value through a circuit: a chain of ten chips, and one output fanned out to
// ten inputs, with the distribution per push and the heap allocations counted on the pushing thread; and
// reading a pair text and a 16-element array text.

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/Value2Pin.h"
#include "mapping/circuit/ValueArrayPin.h"
#include "mapping/circuit/ValuePin.h"

#include "mapping/bench/support/StepTiming.h"

#include <benchmark/benchmark.h>

namespace
{

// Copies its input to its output and sends it on.
class PassOn : public mapping::Chip
{
public:
    mapping::IntPin* in = new mapping::IntPin (this);
    mapping::IntPin* out = new mapping::IntPin (this);
    long processed = 0;

    PassOn()
    {
        addInputPin ("in", in, "0");
        addOutputPin ("out", out);
    }

    // The value has to be stored before traverse, which sends on what the output pin holds at that
    // moment. The pin argument is ignored because there is just one input. The count lets a
    // benchmark prove that each push arrived.
    void process (mapping::ChipPin*) override
    {
        ++processed;
        out->value = in->value;
        out->traverse();
    }
};

// Owns the chips but leaves them unconnected; each benchmark wires them in its own way. The
// references keep the raw pin pointers used by the benchmarks valid.
struct Circuit
{
    std::vector<core::Ref<PassOn>> chips;

    explicit Circuit (int count)
    {
        for (int i = 0; i < count; ++i)
            chips.emplace_back (new PassOn());
    }
};

void PushThroughAChainOfTenChips (benchmark::State& state)
{
    Circuit circuit (10);
    // Ten chips need nine wires. Comparing i + 1 with the size stops at the last chip, and it also
    // avoids the unsigned wrap that size() - 1 would have on an empty row.
    for (size_t i = 0; i + 1 < circuit.chips.size(); ++i)
        circuit.chips[i]->out->connect (circuit.chips[i + 1]->in);

    auto* entry = circuit.chips.front()->in;
    mapping_bench::timeSteps (state, "Push",
                              [entry] (int value)
                              {
                                  entry->value = value;
                                  entry->traverse();
                              });

    // Compares the last pushed value only, after it has passed through the nine chips before the
    // last one.
    if (circuit.chips.back()->in->value != entry->value)
        state.SkipWithError ("the value did not reach the end of the chain");
}
BENCHMARK (PushThroughAChainOfTenChips)->Iterations (1 << 20);

void PushThroughOneOutputToTenInputs (benchmark::State& state)
{
    // Eleven chips give one source and ten targets. The push starts at the output pin of chip 0,
    // so that chip's own process is not part of the measurement.
    Circuit circuit (11);
    auto* source = circuit.chips.front()->out;
    for (size_t i = 1; i < circuit.chips.size(); ++i)
        source->connect (circuit.chips[i]->in);

    mapping_bench::timeSteps (state, "Push",
                              [source] (int value)
                              {
                                  source->value = value;
                                  source->traverse();
                              });

    // Looks at the last target alone and wants exactly one process call per push, so an additional
    // call fails the run just as a lost one does.
    if (circuit.chips.back()->processed != long (state.iterations()))
        state.SkipWithError ("a target missed a push");
}
BENCHMARK (PushThroughOneOutputToTenInputs)->Iterations (1 << 20);

void ReadAPairText (benchmark::State& state)
{
    mapping::Int2Pin pin (nullptr);
    const juce::String text ("-64 127");

    for (auto _ : state)
        benchmark::DoNotOptimize (pin.setValueText (text, false));
}
BENCHMARK (ReadAPairText);

void ReadASixteenElementArrayText (benchmark::State& state)
{
    mapping::DoubleArrayPin pin (nullptr);
    const juce::String text ("[0.25, 0, 0.55, 0.3, 1, 2, 3, 4, 5, 6, 7, 8, -1.5, 1e-07, 2e+06, 42]");

    for (auto _ : state)
    {
        // Empties the array but keeps its storage, so later rounds don't pay for allocating it
        // again. It also makes the size check after the loop speak for the last read alone, rather
        // than for elements gathered over many.
        pin.values.clearQuick();
        benchmark::DoNotOptimize (pin.setValueText (text, false));
    }

    if (pin.values.size() != 16)
        state.SkipWithError ("the array text was not read");
}
BENCHMARK (ReadASixteenElementArrayText);

} // namespace
