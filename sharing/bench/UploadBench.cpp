// A 200 MB file uploaded as a multipart form to a server on the loopback address that throws the body
// away: megabytes per second, as a ratio to "curl -s -F file=@f URL" in the same run ("ratio_to_curl" above
// 1 is slower than curl), and the growth of the process's peak memory, which must not follow the file's
// size (the body is read from disk as it is sent).

#include "sharing/WebRequests.h"

#include "foundation/bench/support/RunStatistics.h"
#include "foundation/sys/ChildReaper.h"
#include "foundation/sys/ToolStarter.h"
#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace upload_bench
{

using bench_support::percentile99;
using bench_support::worst;

constexpr juce::int64 kFileBytes = 200 << 20;

const juce::File& benchFolder()
{
    static const juce::File folder = []
    {
        auto f =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("selkirt-upload-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}

/** The sink server of bench/support, for the whole run. */
struct Sink
{
    pid_t pid = -1;
    int port = 0;

    Sink()
    {
        const auto folder = benchFolder().getChildFile ("sink");
        folder.deleteRecursively();
        folder.createDirectory();
        const juce::File script (
            juce::File (__FILE__).getSiblingFile ("support").getChildFile ("sink_server.py"));
        pid = sys::spawnTool ({"python3", script.getFullPathName(), folder.getFullPathName()}, {});
        if (pid == -1)
            return;
        for (int i = 0; i < 500 && !folder.getChildFile ("port").existsAsFile(); ++i)
            juce::Thread::sleep (10);
        port = folder.getChildFile ("port").loadFileAsString().getIntValue();
    }
    ~Sink()
    {
        benchFolder().getChildFile ("sink/stop").create();
        // It stops by itself at the sign; one that does not is killed after five seconds.
        sys::reapInBackground (pid, std::chrono::seconds (5));
    }
    juce::URL url() const { return juce::URL ("http://127.0.0.1:" + juce::String (port) + "/upload"); }
};

Sink& sink()
{
    static Sink running;
    return running;
}

juce::File bigFile()
{
    const auto file = benchFolder().getChildFile ("upload.bin");
    if (file.getSize() != kFileBytes)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        juce::HeapBlock<char> block (1 << 20, true);
        for (juce::int64 written = 0; written < kFileBytes; written += 1 << 20)
            out.write (block, 1 << 20);
    }
    return file;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double secondsOf (const std::function<bool()>& work, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work() && ok;
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void BM_MultipartUpload (benchmark::State& state)
{
    const auto file = bigFile();
    if (sink().port == 0)
    {
        state.SkipWithError ("no python3 sink server");
        return;
    }
    remote_media::RequestOptions options;
    options.files = {{"file", file, "application/octet-stream"}};
    const auto peakBefore = peakKilobytes();
    double ours = 0, curl = 0;
    bool ok = true;
    for (auto _ : state)
    {
        ours = secondsOf (
            [&] {
                return remote_media::requestText (sink().url(), options, nullptr, nullptr, {}, "POST",
                                                  nullptr) == "ok";
            },
            ok);
        state.PauseTiming();
        curl = secondsOf (
            [&]
            {
                return testing_support::runTool ({"curl", "-s", "-H", "Expect:", "-F",
                                                  "file=@" + file.getFullPathName(),
                                                  sink().url().toString (false)});
            },
            ok);
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError ("an upload failed");
    const double megabytes = (double)kFileBytes / (1 << 20);
    state.counters["MB_per_s"] = megabytes / ours;
    state.counters["ratio_to_curl"] = ours / curl;
    state.counters["peak_growth_MB"] = (double)(peakKilobytes() - peakBefore) / 1024.0;
}

} // namespace upload_bench

BENCHMARK (upload_bench::BM_MultipartUpload)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1)
    ->Repetitions (5)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
