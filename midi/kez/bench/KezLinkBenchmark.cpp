// The tablet link library through the fake device hub: frames per second from the sending thread through
// the tunnel to the tablet, and the time from a tablet's MIDI frame to the program's midiReceived (mean,
// 99th percentile, worst).

#include "midi/kez/tests/support/FakeTablet.h"
#include "midi/kez/tests/support/LoadedKez.h"

#include "foundation/bench/support/RunStatistics.h"
#include "foundation/tests/support/FakeUsbmuxDaemon.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
using Clock = std::chrono::steady_clock;

// The static local loads the library on the first call, and both benchmarks then share that one
// load, so loading happens before the timed loops.
usbmux_testing::LoadedKez& kez()
{
    static usbmux_testing::LoadedKez library (KEZ_LIBRARY_FILE);
    return library;
}

struct TimingCallbacks : KezCallbacks
{
    // The arrival time is taken here, on the link's thread, and the lock is released before
    // notifying so that the woken benchmark thread does not run straight into it.
    void midiReceived (const unsigned char*, int) override
    {
        {
            std::lock_guard<std::mutex> g (lock);
            ++received;
            arrived = Clock::now();
        }
        changed.notify_all();
    }
    bool deviceConnected() override
    {
        {
            std::lock_guard<std::mutex> g (lock);
            connected = true;
        }
        changed.notify_all();
        return true;
    }
    void disconnectRequested() override {}
    void deviceDisconnected() override {}

    std::mutex lock;
    std::condition_variable changed;
    bool connected = false;
    long received = 0;
    Clock::time_point arrived;
};

/** A daemon, a tablet and the library with an accepted tablet. */
struct Link
{
    // The tablet is attached first and the callbacks are set before the wait is asked for, so the
    // offer that follows finds somewhere to go.
    Link()
    {
        daemon.attach (1, "udid-bench", tablet.connector());
        kez().initKez();
        kez().setKezCallbacks (&callbacks);
        kez().waitForIPadConnection();
        std::unique_lock<std::mutex> g (callbacks.lock);
        callbacks.changed.wait_for (g, std::chrono::seconds (10), [this] { return callbacks.connected; });
    }
    // Clearing the callbacks returns once no callback runs any more, and it must come before the
    // callbacks member is destroyed, which happens first as it is declared last.
    ~Link()
    {
        kez().disconnectKez();
        kez().setKezCallbacks (nullptr);
        kez().deleteKez();
    }

    usbmux_testing::FakeUsbmuxDaemon daemon;
    usbmux_testing::FakeTablet tablet{std::string ("Bench")};
    TimingCallbacks callbacks;
};

void BM_FramesFromTheSenderToTheTablet (benchmark::State& state)
{
    Link link;
    const unsigned char note[] = {0x90, 0x24, 0x7F};
    std::size_t sent = 0;
    for (auto _ : state)
    {
        // Each round posts two frames, so an iteration adds 2000; sent is never reset because the
        // tablet is asked for its running total, 6000 after the third iteration.
        for (int i = 0; i < 1000; ++i)
        {
            kez().sendMidiSysexBpm (0, static_cast<float> (i));
            kez().sendMidiMessage (note);
        }
        sent += 2000;
        link.tablet.waitForFrames (sent);
    }
    state.SetItemsProcessed (static_cast<std::int64_t> (sent));
    state.counters["frames_per_s"] =
        benchmark::Counter (static_cast<double> (sent), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_FramesFromTheSenderToTheTablet)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_TabletMidiToMidiReceived (benchmark::State& state)
{
    Link link;
    std::vector<double> latencies;
    for (auto _ : state)
    {
        // The count is read before the frame is sent; read afterwards, it could already include
        // the answer and the wait would run to its timeout.
        long before = 0;
        {
            std::lock_guard<std::mutex> g (link.callbacks.lock);
            before = link.callbacks.received;
        }
        const auto start = Clock::now();
        link.tablet.sendMidi ({0x90, 0x24, 0x7F});
        std::unique_lock<std::mutex> g (link.callbacks.lock);
        link.callbacks.changed.wait_for (g, std::chrono::seconds (10),
                                         [&] { return link.callbacks.received > before; });
        // Subtracting the callback's own timestamp keeps this thread's wake-up out of the measured
        // latency.
        latencies.push_back (
            std::chrono::duration<double, std::micro> (link.callbacks.arrived - start).count());
    }
    double sum = 0;
    for (const auto l : latencies)
        sum += l;
    state.counters["latency_mean_us"] = sum / static_cast<double> (latencies.size());
    state.counters["latency_p99_us"] = bench_support::percentile99 (latencies);
    state.counters["latency_worst_us"] = bench_support::worst (latencies);
}
// Fixing 5000 iterations gives the percentile the same sample size on each run, with about 50
// samples lying above it.
BENCHMARK (BM_TabletMidiToMidiReceived)->Unit (benchmark::kMicrosecond)->UseRealTime()->Iterations (5000);

} // namespace
