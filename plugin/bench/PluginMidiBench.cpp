// What a block of the running plug-in costs its host when the host sends MIDI: 64 note messages on
// channel 1 (32 notes pressed and released, the host MIDI document's pad notes among them) in each
// 512-frame block, with the program started by the editor and its controllers set up by the first
// prepare. Each block is timed on the wall clock, for the mean, the 99th percentile and the worst.

#include "plugin/SelkirtPluginDemoProgram.h"
#include "plugin/TorvaneAudioProcessor.h"
#include "plugin/TorvaneShellProcessor.h"

#include "engine/session/Session.h"
#include "engine/session/VstMidi.h"
#include "midi/MidiControllerMapping.h"
#include "application/ProgramEditor.h"
#include "midi/MidiSetup.h"

#include "engine/bench/support/BlockTimes.h"
#include "foundation/tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr int kFrames = 512;
constexpr int kBlocks = 3000;

void BM_PluginBlockWith64HostMidiEvents (benchmark::State& state)
{
    testing_support::prepareDisplayWithoutWindowManager();
    testing_support::TempDirectory home;
    testing_support::ScopedHome inHome{home.getFolder()};
    {
        TorvaneShellProcessor shell (&TorvaneShellProcessor::createRealProcessor);
        std::unique_ptr<juce::AudioProcessorEditor> editor (shell.createEditorIfNeeded());
        shell.prepareToPlay (44100.0, kFrames);
        const bool mapped = testing_support::waitUntil (
            []
            {
                auto port = midi::MidiSetup::getInstance().findControllerMapping ("VST MIDI");
                return port != nullptr && port->getController() != nullptr;
            },
            std::chrono::seconds (60));
        if (!mapped)
        {
            state.SkipWithError ("the host's port got no mapping");
            return;
        }

        juce::AudioBuffer<float> buffer (2, kFrames);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        std::vector<double> times;
        times.reserve (kBlocks);

        for (auto _ : state)
        {
            buffer.clear();
            midi.clear();
            for (int i = 0; i < 32; ++i)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 1 + i, (juce::uint8)100), i * 8);
                midi.addEvent (juce::MidiMessage::noteOff (1, 1 + i), i * 8 + 4);
            }
            const auto started = engine_bench::wallSeconds();
            shell.processBlock (buffer, midi);
            times.push_back (engine_bench::wallSeconds() - started);
            benchmark::ClobberMemory();
            // The program's own work of the block (the feedback it sends, the commands it runs).
            testing_support::drainMessages();
        }

        engine_bench::reportBlockTimes (state, std::move (times));
        // Host messages the port could not queue: the figures hold for the whole load only at 0.
        if (auto* port =
                shell.getRealProcessor()->getProgram()->getProgramEditor()->getSession()->getVstMidi())
            state.counters["dropped"] = port->getDroppedHostMessages();
        editor.reset();
    }
}
BENCHMARK (BM_PluginBlockWith64HostMidiEvents)->Iterations (kBlocks);
} // namespace
