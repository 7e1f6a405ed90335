// One message from the fake driver to a routed callback: the driver's call into the input, the event it
// builds, the routing's lock and walk, and the callback. Plain is a controller outside the 14-bit table;
// HiResPair a fine half completing its coarse one. Beside the mean, 20,000 messages are timed one by one
// for the 99th percentile and the worst, and the allocations per event are counted on the driver's thread.

#include "foundation/bench/support/CountingOperatorNew.h"
#include "foundation/bench/support/RunStatistics.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiInputs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{

class CountingCallback : public midi::MidiInCallback
{
public:
    void handleMidiEvent (midi::MidiInputDevice*, const midi::MidiEvent& event) override
    {
        benchmark::DoNotOptimize (event.getHiResValue());
        ++count;
    }

    long count = 0;
};

void runFromDriverToCallback (benchmark::State& state, const juce::MidiMessage& message, bool hiRes)
{
    midi::FakeMidiBackend backend;
    midi::MidiDeviceLayer::setBackend (&backend);
    const auto deck = backend.plugInput ("Deck");
    auto& inputs = midi::MidiInputs::getInstance();
    inputs.startPolling (true);
    CountingCallback callback;
    inputs.addCallback ("Deck", &callback);
    inputs.enableInput ("Deck", hiRes);

    for (auto _ : state)
        backend.deliver (deck, message);

    constexpr int timed = 20000;
    std::vector<double> times;
    times.reserve (timed);
    const auto allocationsBefore = bench_support::threadAllocations();

    for (int i = 0; i < timed; ++i)
    {
        const auto started = std::chrono::steady_clock::now();
        backend.deliver (deck, message);
        times.push_back (
            std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - started).count());
    }

    // The times vector was reserved: what is counted comes from the delivery.
    const auto allocations = bench_support::threadAllocations() - allocationsBefore;
    state.counters["p99_ns"] = bench_support::percentile99 (times);
    state.counters["worst_ns"] = bench_support::worst (times);
    state.counters["allocs_per_event"] = double (allocations) / timed;

    inputs.removeCallback ("Deck", &callback);
    midi::MidiInputs::deleteInstance();
    midi::MidiDeviceLayer::setBackend (nullptr);
}

void BM_PlainControllerFromDriverToCallback (benchmark::State& state)
{
    runFromDriverToCallback (state, juce::MidiMessage::controllerEvent (1, 64, 100), true);
}
BENCHMARK (BM_PlainControllerFromDriverToCallback);

void BM_HiResPairFromDriverToCallback (benchmark::State& state)
{
    runFromDriverToCallback (state, juce::MidiMessage::controllerEvent (1, 39, 5), true);
}
BENCHMARK (BM_HiResPairFromDriverToCallback);

} // namespace
