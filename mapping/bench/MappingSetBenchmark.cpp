// The cost of one command through an input mapping set's command handler (its output pin with two
// listeners, then the control centre through a chain of three controllables) beside the centre
// performing the same command alone, timed in turn in the same run; and copying a mapping of one and of
// three key events.

#include "mapping/circuit/EventMappingSetChip.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/Controlled.h"
#include "control/KeyboardEvent.h"
#include "control/MethodValueControl.h"
#include "control/Modifiers.h"

#include "control/tests/support/MappingSetDouble.h"
#include "mapping/bench/support/StepTiming.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{

// One link of the chain that a command travels through. Its 40 on/off controls all read and write
// the same flag, and last keeps the address of the control added last, id 40, as the one to send
// commands to.
class ChainLink : public control::Controlled
{
public:
    // The next link is handed to the base, which is how the chain is formed; null ends it.
    ChainLink (uint32_t family, control::Controllable* next) : Controlled (next)
    {
        setAddress (family, 1, "Link" + juce::String (family));
        for (uint32_t id = 1; id <= 40; ++id)
            last = addControl (
                new control::LogicMethodValueControl<ChainLink> (this, &ChainLink::getOn, &ChainLink::setOn),
                id, "On" + juce::String (id), "On", control::ControlInfo::Direction::inOut);
    }

    bool getOn() const { return on; }
    void setOn (bool value) { on = value; }

    control::ControlAddress last;
    bool on = false;
};

// Does nothing but count, so the listeners add little time of their own and the count can prove
// that the pin was used.
struct CountingListener : mapping::ChipPinListener
{
    void pinTraversed (const mapping::ChipPin*) override { ++heard; }
    long heard = 0;
};

using BenchSet = control_testing::MappingSetDouble<mapping::EventMappingSetChip>;

// Root, middle and target form the chain 1, 2, 3, and the set sends its commands to their centre.
// The order of the members matters: each link takes the address of the one declared before it, and
// the JUCE initialiser comes first so that it outlives everything else.
struct SinkBench
{
    SinkBench()
    {
        centre = std::make_unique<control::ControlCenter>();
        centre->registerControllable (target);
        centre->registerControllable (middle);
        centre->registerRootControllable (root);
        set = new BenchSet (centre.get());
        set->getOutputPin().addListener (&first);
        set->getOutputPin().addListener (&second);
    }

    // The set goes first because it was given a pointer to the centre, then the centre because the
    // links are registered with it. Both must happen before the members are destroyed, as the
    // links and listeners are plain members.
    ~SinkBench()
    {
        set = nullptr;
        centre.reset();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    ChainLink target{3, nullptr};
    ChainLink middle{2, &target};
    ChainLink root{1, &middle};
    std::unique_ptr<control::ControlCenter> centre;
    CountingListener first, second;
    core::Ref<BenchSet> set;
};

// Keeps every single time rather than a running sum, since the 99th percentile and the worst case
// need them all.
struct Distribution
{
    std::vector<double> times;
    long allocations = 0;

    // The allocation counter is read outside the two clock readings, and the time is stored after
    // both, so neither the counting nor the growth of the vector is charged to the step.
    template <typename Step> void time (Step&& step)
    {
        const long before = mapping_bench::allocationsSoFar();
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        allocations += mapping_bench::allocationsSoFar() - before;
        times.push_back (std::chrono::duration<double, std::nano> (end - start).count());
    }

    // Sorts the times in place and needs at least one of them, for the division and for back().
    double report (benchmark::State& state, const std::string& what)
    {
        std::sort (times.begin(), times.end());
        double sum = 0.0;
        for (double t : times)
            sum += t;
        const double mean = sum / double (times.size());
        state.counters["mean" + what + "Ns"] = mean;
        // The index is cut down to a whole number: with 262144 times, 262143 * 0.99 = 259521.57
        // gives entry 259521.
        state.counters["p99" + what + "Ns"] = times[size_t (double (times.size() - 1) * 0.99)];
        state.counters["worst" + what + "Ns"] = times.back();
        state.counters[what + "AllocationsPerCommand"] = double (allocations) / double (times.size());
        return mean;
    }
};

// Both ways are timed within each iteration, so a change in the machine's speed during the run
// touches both alike. An iteration sends the toggle twice, once each way.
void CommandSinkBesidePerformCommand (benchmark::State& state)
{
    SinkBench bench;
    const control::ControlCommand toggle (bench.target.last, control::ControlAction::toggle);
    // The handler is passed the set as its EventMappingSet base, so the conversion is made once
    // here, outside the timing.
    auto* set = static_cast<control::EventMappingSet*> (bench.set.get());
    Distribution alone, sink;
    alone.times.reserve (size_t (state.max_iterations));
    sink.times.reserve (size_t (state.max_iterations));

    // The library's own time for an iteration covers both commands and the clock readings, so the
    // separate figures are found only in the counters.
    for (auto _ : state)
    {
        alone.time (
            [&]
            {
                control::Modifiers modifiers;
                benchmark::DoNotOptimize (bench.centre->performCommand (toggle, modifiers));
            });
        sink.time ([&] { control::EventMappingSet::commandSink (toggle, set); });
    }

    // Only the sink goes through the output pin, so each listener must have heard exactly one
    // command per iteration. Any other count means the sink figure did not measure the whole path.
    if (bench.first.heard != long (state.iterations()) || bench.second.heard != long (state.iterations()))
        state.SkipWithError ("the output pin did not carry every command");

    const double aloneMean = alone.report (state, "Perform");
    const double sinkMean = sink.report (state, "Sink");
    state.counters["sinkToPerformRatio"] = sinkMean / aloneMean;
}
BENCHMARK (CommandSinkBesidePerformCommand)->Iterations (1 << 18);

// Builds a mapping with the given number of different keys, shift with a, b, c and so on, and one
// command whatever that number is.
control::EventMapping keyMappingOf (int events)
{
    control::EventMapping mapping;
    for (int i = 0; i < events; ++i)
        mapping.addEvent (control::EventPtr (
            new control::KeyboardEvent (juce::KeyPress ('a' + i, juce::ModifierKeys::shiftModifier, 0))));
    mapping.addCommand (
        control::ControlCommand (control::ControlAddress (control::ControlAddress::controlTag, 3, 1, 0, 7),
                                 control::ControlAction::toggle));
    return mapping;
}

void CopyingAMapping (benchmark::State& state)
{
    const auto source = keyMappingOf (int (state.range (0)));
    mapping_bench::timeSteps (state, "Copy",
                              [&source] (int)
                              {
                                  // The copy dies at the end of the step, so the figure includes
                                  // freeing it as well as making it.
                                  control::EventMapping copy (source);
                                  benchmark::DoNotOptimize (copy.getEventCount());
                              });
}
BENCHMARK (CopyingAMapping)->Arg (1)->Arg (3)->Iterations (1 << 18);

} // namespace
