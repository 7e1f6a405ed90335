// The way back of the OSC remote under load: state changes of 1,000 listed aliases handed to the server,
// sent by its thread as datagrams to a loopback receiver. Reports the changes that reached the receiver
// per second, and the cost of stateChanged on the centre's state thread (mean, p99 and worst).

#include "osc/Server.h"
#include "osc/bench/support/QuietAliases.h"

#include "control/ControlState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace
{
constexpr int benchAliases = 1000;

// Changes per batch: few enough that a batch fits the receiver's default socket buffer.
constexpr int benchBatch = 100;

class BenchAliases : public osc_bench::QuietAliases
{
public:
    BenchAliases()
    {
        for (int i = 0; i < benchAliases; ++i)
        {
            const control::ControlAddress address (control::ControlAddress::controlTag, 7, 1,
                                                   (uint32_t)(1 + i));
            addresses.push_back (address);
            aliases[address] = "Fader" + juce::String (i);
        }
    }

    bool findAddress (const juce::String&, control::ControlAddress&) const override { return false; }
    juce::String getAlias (const control::ControlAddress& address) const override
    {
        const auto found = aliases.find (address);
        return found == aliases.end() ? juce::String() : found->second;
    }

    std::vector<control::ControlAddress> addresses;
    std::map<control::ControlAddress, juce::String> aliases;
};

// Counts the datagrams that reach a loopback port.
class Receiver : public juce::Thread
{
public:
    Receiver() : juce::Thread ("OscBenchReceiver")
    {
        socket.bindToPort (0, "127.0.0.1");
        startThread();
    }
    ~Receiver() override
    {
        signalThreadShouldExit();
        socket.shutdown();
        stopThread (-1);
    }

    void run() override
    {
        char buffer[4098];
        while (!threadShouldExit())
            if (socket.waitUntilReady (true, 50) == 1 &&
                socket.read (buffer, (int)sizeof (buffer), false) > 0)
                ++received;
    }

    juce::DatagramSocket socket{false};
    std::atomic<long> received{0};
};

void BM_StateChangesToDatagrams (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchAliases aliases;
    Receiver receiver;

    auto& server = osc::Server::getInstance();
    server.setAliasRegistry (&aliases);
    server.start();

    juce::StringArray listed;
    for (int i = 0; i < benchAliases; ++i)
        listed.add ("Fader" + juce::String (i));
    juce::OSCMessage needed{juce::OSCAddressPattern ("/neededCommands")};
    needed.addString (listed.joinIntoString (","));
    server.dispatch (needed, 0);
    server.addClient ("127.0.0.1", receiver.socket.getBoundPort(), "bench", osc::Server::udpServiceType);

    std::vector<double> costs;
    costs.reserve (1 << 20);
    long sent = 0;
    long shortBatches = 0;
    size_t next = 0;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        for (int i = 0; i < benchBatch; ++i, ++next)
        {
            // Each pass over the aliases sends new values.
            const auto& address = aliases.addresses[next % aliases.addresses.size()];
            const auto value = (double)((next / aliases.addresses.size()) % 100) / 100.0;
            const control::ControlState change (
                address, control::ControlValue (control::ControlValue::normalTag, value));
            const auto before = std::chrono::steady_clock::now();
            server.stateChanged (change);
            costs.push_back (
                std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - before).count());
        }
        sent += benchBatch;

        // The batch leaves before the next one comes, within a deadline (loopback may drop datagrams).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (receiver.received < sent && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        shortBatches += receiver.received < sent ? 1 : 0;
        sent = receiver.received;
    }

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    std::sort (costs.begin(), costs.end());
    double total = 0.0;
    for (auto c : costs)
        total += c;

    state.counters["datagrams_per_s"] = (double)receiver.received / seconds;
    state.counters["stateChanged_mean_ns"] = total / (double)costs.size();
    state.counters["stateChanged_p99_ns"] = costs[costs.size() * 99 / 100];
    state.counters["stateChanged_worst_ns"] = costs.back();
    state.counters["short_batches"] = (double)shortBatches;

    osc::Server::deleteInstance();
}

BENCHMARK (BM_StateChangesToDatagrams)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (2000);
} // namespace
