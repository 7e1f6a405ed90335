// Video files in slots: the render thread's setMediaPosition plus update per frame for 1, 8 and 64 clients
// of a 4-s 1080p clip, each with a slot's 16,588,800-byte frame memory, fed a looping pad's positions at
// 60 Hz for 10 s. The driver records instead of uploading, so the figures are the client's own. Counters:
// missed updates in percent (after the update the client shows neither the picture of the asked position
// nor the one after it), allocations per frame on the render thread, mean, p99 and worst frame. ("Time" is
// the 60 Hz pacing.)

#include "video/core/FrameBlockPool.h"
#include "video/sources/SourceVideoClientThreaded.h"
#include "video/tests/support/RecordingVideoDriver.h"
#include "video/tests/support/VideoClips.h"

#include "foundation/bench/support/CountingOperatorNew.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{

constexpr std::uint64_t kBenchSlotBytes = 16588800;
constexpr int kClientBenchFrames = 600;
constexpr double kClientBenchFrameMs = 1000.0 / 60.0;
constexpr double kClipFrameMs = 40.0; // the clip's 25 fps

/** The clip picture a time falls in. Pictures are stamped a little before their period starts (39.9 ms
    for the second), so the stamp is rounded to its period. */
int pictureAt (double ms)
{
    return static_cast<int> (std::floor (ms / kClipFrameMs));
}

int pictureStamped (double stampMs)
{
    return stampMs < 0.0 ? -1 : static_cast<int> (std::floor ((stampMs + 1.0) / kClipFrameMs));
}

const juce::File& benchClip()
{
    static const juce::File clip = []
    {
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("selkirt_bench_1080p.mp4");
        if (!file.existsAsFile())
            video_testing::makeClip (
                file, "1920x1080", 25.0, 4.0,
                {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-pix_fmt", "yuv420p"});
        return file;
    }();
    return clip;
}

struct BenchClient
{
    BenchClient() : memory (kBenchSlotBytes, 0, video::FrameStorage::Heap)
    {
        client = std::make_unique<video::SourceVideoClientThreaded> (
            std::make_unique<video_testing::RecordingVideoDriver>());
        client->setFrameMemory (&memory, nullptr);
    }

    video::FrameBlockPool memory;
    std::unique_ptr<video::SourceVideoClientThreaded> client;
};

void BM_VideoClientsAt60Hz (benchmark::State& state)
{
    const auto path = benchClip().getFullPathName();
    std::vector<std::unique_ptr<BenchClient>> clients;
    for (int i = 0; i < state.range (0); ++i)
    {
        clients.push_back (std::make_unique<BenchClient>());
        auto& client = *clients.back()->client;
        if (!client.openPath (path, false) || !client.load (path))
        {
            state.SkipWithError ("the clip did not open");
            return;
        }
    }

    const auto clipMs = clients.front()->client->getDuration();
    std::vector<double> micros;
    micros.reserve (kClientBenchFrames);
    long missed = 0, updates = 0, allocations = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    int frame = 0;
    for (auto _ : state)
    {
        // A looping pad's transport wraps at the clip's end, as the engine feeds its slot.
        const auto position = std::fmod (frame * kClientBenchFrameMs, clipMs);
        const auto allocationsBefore = bench_support::threadAllocations();
        const auto ticks = juce::Time::getHighResolutionTicks();
        for (auto& c : clients)
        {
            c->client->setMediaPosition (position);
            c->client->update (false);
        }
        micros.push_back (
            1.0e6 * juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - ticks));
        allocations += bench_support::threadAllocations() - allocationsBefore;
        for (auto& c : clients)
        {
            const int asked = pictureAt (c->client->getRequestedPosition());
            const int shown = pictureStamped (c->client->getLastShownTime());
            ++updates;
            if (shown != asked && shown != asked + 1)
                ++missed;
        }
        ++frame;
        const auto next = start + frame * kClientBenchFrameMs;
        while (juce::Time::getMillisecondCounterHiRes() < next)
            juce::Thread::sleep (1);
    }
    double sum = 0.0;
    for (auto m : micros)
        sum += m;
    state.counters["mean_us"] = sum / static_cast<double> (micros.size());
    std::sort (micros.begin(), micros.end());
    state.counters["p99_us"] = micros[static_cast<size_t> (0.99 * static_cast<double> (micros.size() - 1))];
    state.counters["worst_us"] = micros.back();
    state.counters["missed_percent"] = 100.0 * static_cast<double> (missed) / static_cast<double> (updates);
    state.counters["allocations_per_frame"] = static_cast<double> (allocations) / frame;
    clients.clear();
}

} // namespace

BENCHMARK (BM_VideoClientsAt60Hz)
    ->Arg (1)
    ->Arg (8)
    ->Arg (64)
    ->Iterations (kClientBenchFrames)
    ->Unit (benchmark::kMicrosecond);
