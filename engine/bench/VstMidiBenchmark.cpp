// The plug-in MIDI port's audio-thread step for a 256-frame block: 32 host events handed to the program's
// input "VST MIDI" (routed to one callback) and 32 queued messages swapped out to the host, while a second
// thread keeps sending. Beside the mean, 2,000 blocks are timed one by one on the thread's CPU clock for
// the 99th percentile and the worst block.

#include "engine/bench/support/BlockTimes.h"
#include "engine/session/VstMidi.h"
#include "mididevices/MidiInputs.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{

class CountingCallback : public midi::MidiInCallback
{
public:
    void handleMidiEvent (midi::MidiInputDevice*, const midi::MidiEvent& event) override
    {
        const auto& message = event.getMessage();
        benchmark::DoNotOptimize (message.getRawData()[0]);
    }
};

void BM_VstMidiBlockWith32HostEventsAnd32Sent (benchmark::State& state)
{
    auto& inputs = midi::MidiInputs::getInstance();
    inputs.addFixedInput (torvane_engine::VstMidi::kName);
    inputs.startPolling (false);
    CountingCallback callback;
    inputs.addCallback (torvane_engine::VstMidi::kName, &callback);

    torvane_engine::VstMidi port;
    port.open();

    // The sender queues 32 messages per block's worth of time (256 frames at 44.1 kHz, about 5.8 ms),
    // spread over it, so sends meet the block's swap now and then.
    std::atomic<bool> sending{true};
    std::thread sender (
        [&]
        {
            int n = 0;

            while (sending)
            {
                port.sendMessage (juce::MidiMessage::controllerEvent (1, n % 120, n % 128));
                ++n;
                std::this_thread::sleep_for (std::chrono::microseconds (180));
            }
        });

    juce::MidiBuffer hostBlock;
    hostBlock.ensureSize (8192);

    auto step = [&]
    {
        hostBlock.clear();

        for (int i = 0; i < 32; ++i)
            hostBlock.addEvent (juce::MidiMessage::noteOn (1, 36 + i, (juce::uint8)100), i * 8);

        port.processBlockMidi (hostBlock);
        benchmark::DoNotOptimize (hostBlock.getNumEvents());
    };

    for (auto _ : state)
        step();

    std::vector<double> times;
    times.reserve (2000);

    for (int i = 0; i < 2000; ++i)
    {
        // Top the queue up to 32 messages, as between two real blocks.
        for (int k = 0; k < 32; ++k)
            port.sendMessage (juce::MidiMessage::controllerEvent (2, k, 1));

        const auto started = engine_bench::threadSeconds();
        step();
        times.push_back (engine_bench::threadSeconds() - started);
    }

    sending = false;
    sender.join();
    midi::MidiInputs::deleteInstance();

    engine_bench::reportBlockTimes (state, std::move (times));
}
BENCHMARK (BM_VstMidiBlockWith32HostEventsAnd32Sent);

} // namespace
