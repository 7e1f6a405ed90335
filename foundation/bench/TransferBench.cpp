// Downloads and archive extraction beside the standard tools in the same run: 200 MB from the loopback
// server through vice::Download against `curl -s -o` of the same address (MB/s and their ratio), and a
// 512 MiB archive of eight 64 MiB stored entries extracted through vice::ZipArchiveReader against
// `unzip -o -q`, with the growth of the process's peak resident memory during our extraction.

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/vice/Download.h"
#include "foundation/vice/ZipArchiveReader.h"
#include "foundation/vice/ZipArchiveWriter.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace transfer_bench
{

bool runQuietly (const juce::StringArray& command)
{
    return testing_support::runTool (command, {.deadline = std::chrono::minutes (10)});
}

const juce::File& folder()
{
    static const juce::File f = []
    {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("selkirt-transfer-bench");
        dir.deleteRecursively();
        dir.createDirectory();
        return dir;
    }();
    return f;
}

juce::MemoryBlock filler (size_t bytes, uint32_t seed)
{
    juce::MemoryBlock block (bytes);
    auto* words = static_cast<uint32_t*> (block.getData());
    for (size_t i = 0; i < bytes / 4; ++i)
        words[i] = seed = seed * 1664525u + 1013904223u;
    return block;
}

double seconds (const std::function<bool()>& work, bool& ok)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    ok = work() && ok;
    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

void BM_Download200MB (benchmark::State& state)
{
    constexpr size_t kBytes = 200 * 1000 * 1000;
    testing_support::LoopbackHttpServer server;
    server.addFile ("big.bin", filler (kBytes, 7));
    const auto url = server.url ("big.bin");
    const auto ours = folder().getChildFile ("ours");
    ours.createDirectory();
    const auto theirs = folder().getChildFile ("curl.bin");
    double oursSeconds = 0.0, curlSeconds = 0.0;
    bool ok = true;

    for (auto _ : state)
    {
        vice::Download download (nullptr);
        download.setDestinationFolder (ours);
        download.setURL (juce::URL (url));
        oursSeconds += seconds ([&] { return download.download (false) == vice::Download::finished; }, ok);
        curlSeconds += seconds (
            [&] {
                return runQuietly ({"curl", "-s", "-o", theirs.getFullPathName(), url});
            },
            ok);
        ok = ok && ours.getChildFile ("big.bin").getSize() == static_cast<juce::int64> (kBytes) &&
             theirs.getSize() == static_cast<juce::int64> (kBytes);
    }

    if (!ok)
        state.SkipWithError ("a transfer failed");

    const auto n = static_cast<double> (state.iterations());
    state.counters["MB_per_s"] = n * static_cast<double> (kBytes) / 1.0e6 / oursSeconds;
    state.counters["curl_MB_per_s"] = n * static_cast<double> (kBytes) / 1.0e6 / curlSeconds;
    state.counters["ratio_to_curl"] = curlSeconds / oursSeconds;
    ours.deleteRecursively();
    theirs.deleteFile();
}

BENCHMARK (BM_Download200MB)->Unit (benchmark::kMillisecond)->Iterations (3);

double peakResidentBytes()
{
    std::ifstream status ("/proc/self/status");
    std::string key;
    double value = 0.0;
    while (status >> key)
        if (key == "VmHWM:" && status >> value)
            return value * 1024.0;
    return 0.0;
}

void resetPeakResident()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

void BM_Extract512MiB (benchmark::State& state)
{
    constexpr size_t kEntryBytes = 64 * 1024 * 1024;
    const auto archive = folder().getChildFile ("big.zip");
    bool ok = true;

    if (!archive.existsAsFile())
    {
        vice::ZipArchiveWriter writer (archive.getFullPathName(), {}, {});
        for (uint32_t i = 0; i < 8; ++i)
        {
            const auto entry = folder().getChildFile ("entry" + juce::String (i) + ".bin");
            const auto bytes = filler (kEntryBytes, i + 1);
            entry.replaceWithData (bytes.getData(), bytes.getSize());
            ok = writer.addFile (entry, false) && ok;
        }
        ok = writer.close() && ok;
        for (int i = 0; i < 8; ++i)
            folder().getChildFile ("entry" + juce::String (i) + ".bin").deleteFile();
    }

    const auto ours = folder().getChildFile ("unpacked-ours");
    const auto theirs = folder().getChildFile ("unpacked-unzip");
    double oursSeconds = 0.0, unzipSeconds = 0.0, peakGrowth = 0.0;

    for (auto _ : state)
    {
        ours.deleteRecursively();
        theirs.deleteRecursively();
        ours.createDirectory();
        resetPeakResident();
        const auto peakBefore = peakResidentBytes();

        oursSeconds += seconds (
            [&]
            {
                vice::ZipArchiveReader reader (archive.getFullPathName(), {});
                reader.setDestinationFolder (ours);
                juce::File target;
                int entries = 0;
                while (reader.extractNext (target))
                    ++entries;
                return reader.isOpen() && entries == 8;
            },
            ok);

        peakGrowth = juce::jmax (peakGrowth, peakResidentBytes() - peakBefore);
        unzipSeconds += seconds (
            [&] {
                return runQuietly (
                    {"unzip", "-o", "-q", archive.getFullPathName(), "-d", theirs.getFullPathName()});
            },
            ok);
    }

    if (!ok)
        state.SkipWithError ("an extraction failed");

    const auto n = static_cast<double> (state.iterations());
    const auto mib = 512.0 * n;
    state.counters["MiB_per_s"] = mib / oursSeconds;
    state.counters["unzip_MiB_per_s"] = mib / unzipSeconds;
    state.counters["ratio_to_unzip"] = unzipSeconds / oursSeconds;
    state.counters["peak_rss_growth_MB"] = peakGrowth / 1.0e6;
    ours.deleteRecursively();
    theirs.deleteRecursively();
}

BENCHMARK (BM_Extract512MiB)->Unit (benchmark::kMillisecond)->Iterations (2);

} // namespace transfer_bench
