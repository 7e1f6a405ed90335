// What hosts pay for the shell: making an instance while they scan, and a block while the program waits
// to start (silence) or once it runs (forwarded to the real processor; here one without a program, so the
// figure is the shell's own cost).

#include "plugin/SelkirtPluginDemoProgram.h"
#include "plugin/TorvaneAudioProcessor.h"
#include "plugin/TorvaneShellProcessor.h"

#include "foundation/tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int kBlock = 512;

template <typename Run> void timeEach (benchmark::State& state, Run&& run)
{
    std::vector<double> times;
    times.reserve (1 << 20);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back (
            std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
    }
    std::sort (times.begin(), times.end());
    double sum = 0.0;
    for (double t : times)
        sum += t;
    state.counters["mean_us"] = sum / double (times.size());
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["worst_us"] = times.back();
}

std::unique_ptr<TorvaneAudioProcessor> withoutProgram (TorvaneShellProcessor& shell)
{
    return std::make_unique<TorvaneAudioProcessor> (nullptr, &shell);
}
} // namespace

/** An instance as a scanning host makes and deletes it. */
void BM_ShellInstantiation (benchmark::State& state)
{
    timeEach (state,
              []
              {
                  auto shell = std::make_unique<TorvaneShellProcessor> (&withoutProgram);
                  benchmark::DoNotOptimize (shell.get());
              });
}
BENCHMARK (BM_ShellInstantiation);

/** One 512-frame block: waiting for the start (arg 0) or forwarded to a prepared real processor (arg 1). */
void BM_ShellBlock (benchmark::State& state)
{
    testing_support::prepareDisplayWithoutWindowManager();
    TorvaneShellProcessor shell (&withoutProgram);
    shell.prepareToPlay (44100.0, kBlock);
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    if (state.range (0) == 1)
        editor.reset (shell.createEditorIfNeeded());
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    timeEach (state,
              [&]
              {
                  buffer.setSample (0, 0, 0.5f);
                  shell.processBlock (buffer, midi);
                  benchmark::ClobberMemory();
              });
}
BENCHMARK (BM_ShellBlock)->Arg (0)->Arg (1);
