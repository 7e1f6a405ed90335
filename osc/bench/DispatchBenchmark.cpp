// What a remote client's messages cost the program.
// - BM_NeededDatasourcesTurnAtTheCap: a client's "neededDatasources" frame of 20,000 names, each frame a
//   new list, so that every turn watches the capped number of new names and gives back as many old ones.
//   Reports the message thread's turn that attaches the listeners (mean, p99, worst) and the server
//   thread's part (reading the list).
// - BM_DispatchWithEightClients: fader messages from eight clients, round robin, performed by the server's
//   dispatch (on the benchmark's thread, as the server thread does) while the eight are known to the
//   started server and listed the aliases they want. Reports messages per second and the cost of one
//   dispatch (mean, p99, worst).

#include "osc/Server.h"
#include "osc/bench/support/QuietAliases.h"

#include "foundation/bench/support/RunStatistics.h"
#include "datasources/DataSourceRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

namespace osc_dispatch_bench
{
using Clock = std::chrono::steady_clock;

constexpr int listedNames = 20000;
constexpr int benchClients = 8;
constexpr int benchAliases = 64;

class BenchAliases : public osc_bench::QuietAliases
{
public:
    bool findAddress (const juce::String& alias, control::ControlAddress& address) const override
    {
        address = control::ControlAddress (control::ControlAddress::controlTag, 7, 1,
                                           (uint32_t)alias.getTrailingIntValue() + 1);
        return true;
    }
    juce::String getAlias (const control::ControlAddress& address) const override
    {
        return "Fader" + juce::String ((int)address.getControlId() - 1);
    }
};

/** The time at which the message loop reaches this point of the queue. Message thread. */
struct TimeMarker : juce::MessageListener
{
    void handleMessage (const juce::Message&) override
    {
        reached = Clock::now();
        arrived = true;
    }
    Clock::time_point reached;
    bool arrived = false;
};

/** Mean, p99 and worst of the times (in nanoseconds) as counters "<name>_mean_<unit>" etc., divided down
    to the unit. */
void reportTimes (benchmark::State& state, const std::string& name, const std::vector<double>& times,
                  const std::string& unit, double nanosPerUnit)
{
    state.counters[name + "_mean_" + unit] =
        std::accumulate (times.begin(), times.end(), 0.0) / (double)times.size() / nanosPerUnit;
    state.counters[name + "_p99_" + unit] = bench_support::percentile99 (times) / nanosPerUnit;
    state.counters[name + "_worst_" + unit] = bench_support::worst (times) / nanosPerUnit;
}

double nanosSince (Clock::time_point started)
{
    return std::chrono::duration<double, std::nano> (Clock::now() - started).count();
}

void BM_NeededDatasourcesTurnAtTheCap (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchAliases aliases;
    auto& server = osc::Server::getInstance();
    server.setAliasRegistry (&aliases);

    std::vector<double> turns, reads;
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::StringArray names;
        for (int i = 0; i < listedNames; ++i)
            names.add ("data://benchListed" + juce::String (frame) + "_" + juce::String (i));
        juce::OSCMessage listed{juce::OSCAddressPattern ("/neededDatasources")};
        listed.addString (names.joinIntoString (","));
        ++frame;
        state.ResumeTiming();

        TimeMarker before, after;
        before.postMessage (new juce::Message());
        const auto readStarted = Clock::now();
        server.dispatch (listed, 1);
        reads.push_back (nanosSince (readStarted));
        after.postMessage (new juce::Message());
        while (!after.arrived)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        turns.push_back (std::chrono::duration<double, std::nano> (after.reached - before.reached).count());
    }

    reportTimes (state, "message_turn", turns, "ms", 1.0e6);
    reportTimes (state, "server_read", reads, "ms", 1.0e6);
    state.counters["registry_sources"] =
        (double)maquillage::DataSourceRegistry::getInstance().getNumDataSources();
    osc::Server::deleteInstance();
}

/** Swallows what the server sends a client. */
struct SilentPeer
{
    SilentPeer() { socket.bindToPort (0, "127.0.0.1"); }
    juce::DatagramSocket socket{false};
};

void BM_DispatchWithEightClients (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchAliases aliases;
    auto& server = osc::Server::getInstance();
    server.setAliasRegistry (&aliases);
    server.start();

    std::vector<SilentPeer> peers (benchClients);
    for (int i = 0; i < benchClients; ++i)
        server.addClient ("127.0.0.1", peers[(size_t)i].socket.getBoundPort(), "bench " + juce::String (i),
                          osc::Server::udpServiceType);
    juce::StringArray wanted;
    for (int i = 0; i < benchAliases; ++i)
        wanted.add ("Fader" + juce::String (i));
    juce::OSCMessage needed{juce::OSCAddressPattern ("/neededCommands")};
    needed.addString (wanted.joinIntoString (","));
    server.dispatch (needed, 1);

    std::vector<juce::OSCMessage> messages;
    for (int i = 0; i < benchAliases; ++i)
    {
        messages.emplace_back (juce::OSCAddressPattern ("/Fader" + juce::String (i)));
        messages.back().addFloat32 ((float)i / (float)benchAliases);
    }

    std::vector<double> costs;
    costs.reserve (1 << 20);
    long dispatched = 0;
    const auto started = Clock::now();
    for (auto _ : state)
    {
        const auto& sent = messages[(size_t)(dispatched % benchAliases)];
        const auto before = Clock::now();
        server.dispatch (sent, 1 + (int)(dispatched % benchClients));
        costs.push_back (nanosSince (before));
        ++dispatched;
    }
    const auto seconds = nanosSince (started) / 1.0e9;

    state.counters["messages_per_s"] = (double)dispatched / seconds;
    reportTimes (state, "dispatch", costs, "ns", 1.0);
    osc::Server::deleteInstance();
}

BENCHMARK (BM_NeededDatasourcesTurnAtTheCap)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (40);
BENCHMARK (BM_DispatchWithEightClients)->Unit (benchmark::kMicrosecond)->UseRealTime()->Iterations (200000);
} // namespace osc_dispatch_bench
