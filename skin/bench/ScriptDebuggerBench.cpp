// The script debugger's protocol path: one Runtime.evaluate round trip over the socket (server thread,
// message thread, script thread, inspector and back; mean, p99 and worst), and messages per second for
// 1,000 evaluations sent at once.

#include "skin/tests/support/DebuggerClient.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/script/V8ScriptEngine.h"
#include "skin/tree/GuiActionManager.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace
{
using maquillage::GuiActionManager;
using skin_testing::DebuggerClient;

/** Scripts with the debugger on at a free port and a client attached. */
struct Debugged
{
    // The order matters: the engine factory and port are set before the first script runs, the
    // debugger is switched on next, and the client can attach only once it is listening. A failed
    // attachment leaves "attached" false, which the benchmarks check.
    Debugged()
    {
        // The console takes the debugger's lines without showing itself.
        maquillage::DeveloperConsole::getInstance()->setAutoShow (false);
        actions.setDefaultEngineFactory ([] (GuiActionManager& manager)
                                         { return std::make_unique<maquillage::V8ScriptEngine> (manager); });
        // Port 0 lets the system pick a free port, so the real number is asked for once the
        // debugger is enabled.
        actions.setDebuggerPort (0);
        // Defines the variable that each evaluation increments.
        actions.executeSkinScript ("var counter = 0;", "bench");
        actions.enableDebugger (true);
        // Enabling may finish after the call returns, so the port is not read until the debugger
        // reports itself on.
        DebuggerClient::waitFor ([this] { return actions.isDebuggerEnabled(); });
        const auto port = actions.getDebuggerListeningPort();
        // The JSON list begins after the blank line that ends the HTTP header, so everything up to
        // it is cut off.
        const auto list = juce::JSON::parse (
            DebuggerClient::get (port, "/json/list").fromFirstOccurrenceOf ("\r\n\r\n", false, false));
        const auto url = list[0].getProperty ("webSocketDebuggerUrl", {}).toString();
        // Only the last path segment is requested: an address ending in "/abc" becomes "/abc".
        // Status 101 is the HTTP answer that accepts the switch to a web socket.
        attached =
            client.upgrade (port, "/" + url.fromLastOccurrenceOf ("/", false, false)).contains (" 101 ");
    }

    ~Debugged()
    {
        // The client leaves before the debugger goes down, and the console is deleted only after
        // the debugger reports itself off or the wait ends.
        client.disconnect();
        actions.enableDebugger (false);
        DebuggerClient::waitFor ([this] { return !actions.isDebuggerEnabled(); });
        maquillage::DeveloperConsole::deleteInstance();
    }

    static juce::String evaluation (int id)
    {
        // The id is the only part that varies; answers are matched to requests by it.
        return "{\"id\":" + juce::String (id) +
               ",\"method\":\"Runtime.evaluate\",\"params\":{\"expression\":\"counter++\"}}";
    }

    GuiActionManager actions;
    DebuggerClient client;
    bool attached = false;
};

void BM_RuntimeEvaluateRoundTrip (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    Debugged debugged;

    if (!debugged.attached)
        return state.SkipWithError ("no debugger socket");

    std::vector<double> micros;
    // Room for 100,000 samples up front avoids reallocation during the loop up to that count.
    micros.reserve (100000);
    int id = 0;

    for (auto _ : state)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        debugged.client.sendText (Debugged::evaluation (++id));

        // A void result means that no answer came, and the benchmark ends with an error.
        if (debugged.client.awaitAnswer (id).isVoid())
            return state.SkipWithError ("no answer");

        // The clock gives milliseconds, so a difference of 0.25 is stored as 250 microseconds.
        micros.push_back ((juce::Time::getMillisecondCounterHiRes() - started) * 1000.0);
    }

    // Sorting puts the worst sample last and lets the percentile be read by index.
    std::sort (micros.begin(), micros.end());
    state.counters["mean_us"] =
        std::accumulate (micros.begin(), micros.end(), 0.0) / static_cast<double> (micros.size());
    // With 1,000 samples the index is 0.99 * 999 = 989.01, cut to 989.
    state.counters["p99_us"] = micros[static_cast<size_t> (0.99 * static_cast<double> (micros.size() - 1))];
    state.counters["worst_us"] = micros.back();
}
// The round trip is mostly spent waiting on other threads, which this thread's CPU time would not
// show.
BENCHMARK (BM_RuntimeEvaluateRoundTrip)->Unit (benchmark::kMicrosecond)->UseRealTime();

void BM_ThousandEvaluationsAtOnce (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    Debugged debugged;

    if (!debugged.attached)
        return state.SkipWithError ("no debugger socket");

    constexpr int kCount = 1000;
    int id = 0;

    for (auto _ : state)
    {
        // The ids continue across iterations: the first uses 1 to 1000, the second 1001 to 2000,
        // so an answer cannot be taken for one from an earlier batch.
        const auto first = id + 1;

        for (int i = 0; i < kCount; ++i)
            debugged.client.sendText (Debugged::evaluation (++id));

        // Answers are awaited only after the whole batch has been sent, so the requests can queue
        // up instead of going one at a time.
        for (int answer = first; answer <= id; ++answer)
            if (debugged.client.awaitAnswer (answer).isVoid())
                return state.SkipWithError ("an answer is missing");
    }

    // The total of evaluations is divided by the elapsed time; an evaluation and its answer count
    // as one message.
    state.counters["messages_per_s"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * kCount, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ThousandEvaluationsAtOnce)->Unit (benchmark::kMillisecond)->UseRealTime();

} // namespace
