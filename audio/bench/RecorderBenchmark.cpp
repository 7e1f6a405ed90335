// The recorder's audio-thread cost per 512-frame block (with the allocations counted on that thread), and
// how many times faster than real time the "Recorder" thread converts and writes WAV and AAC stems.

#include "audio/AACWriterUMCAudioFormat.h"
#include "audio/RecorderCallback.h"
#include "audio/RecorderThread.h"

#include "foundation/bench/support/CountingOperatorNew.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace
{

// One period-exact signal per channel isn't needed here, only plausible audio: channel 0 carries
// 440 Hz and channel 1 carries 660 Hz, both at half of full scale.
juce::AudioBuffer<float> sineBlock (int frames)
{
    juce::AudioBuffer<float> block (2, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            block.setSample (c, i, float (0.5 * std::sin (2.0 * M_PI * (440.0 + 220.0 * c) * i / 44100.0)));
    return block;
}

struct TempFolder
{
    // The temp-file call only picks an unused name, so the constructor must still create the
    // folder before anything is written to it.
    juce::File folder = juce::File::createTempFile ("recorder-bench");
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
};

void RecorderCallbackBlock (benchmark::State& state)
{
    // Declared before the thread and the callback, so it is destroyed after them and the folder is
    // deleted last.
    TempFolder temp;
    rec::RecorderThread thread;
    thread.setRecordingsFolder (temp.folder.getFullPathName());
    // The value 3 sets bits 0 and 1, which selects the first two inputs.
    thread.setInputChannels (juce::BigInteger (3));
    rec::RecorderCallback callback (thread);
    callback.prepareToRecord (512, 44100.0);
    thread.openStems (nullptr, rec::RecorderThread::stemA);
    thread.startThread();

    const auto block = sineBlock (512);
    std::vector<double> times;
    // Room for 1,048,576 timings is taken before the allocation count starts, so the 20,000 pushes
    // below add nothing to it.
    times.reserve (1 << 20);
    const long before = bench_support::threadAllocations();

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        callback.audioDeviceIOCallback (block.getArrayOfReadPointers(), 2, nullptr, 0, 512);
        // The clock is read before the wait below, so a pause for the worker never enters the
        // block times. The library's own timing does include it.
        times.push_back (
            std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());

        // Real time would leave the worker 11.6 ms per block: never let the FIFO overflow.
        while (thread.getNumReady() > 65536)
            std::this_thread::yield();
    }

    // A regrowth of the timing list would be this benchmark's allocation, not the callback's, and
    // is taken off.
    const long allocated =
        bench_support::threadAllocations() - before - (times.capacity() > (1u << 20) ? 1 : 0);
    thread.stopWorker();
    thread.closeAll();

    std::sort (times.begin(), times.end());
    double sum = 0.0;
    for (double t : times)
        sum += t;
    state.counters["meanBlockUs"] = sum / double (times.size());
    // With 20,000 sorted timings the index is 19,999 * 0.99, cut to 19,799.
    state.counters["p99BlockUs"] = times[size_t (double (times.size() - 1) * 0.99)];
    state.counters["worstBlockUs"] = times.back();
    state.counters["allocations"] = double (allocated);
}
BENCHMARK (RecorderCallbackBlock)->Iterations (20000);

void RecorderThreadWriting (benchmark::State& state)
{
    constexpr int seconds = 60;
    const auto block = sineBlock (16384);
    double realTimes = 0.0;

    for (auto _ : state)
    {
        TempFolder temp;
        rec::RecorderThread thread;
        thread.setRecordingsFolder (temp.folder.getFullPathName());
        thread.setInputChannels (juce::BigInteger (3));
        thread.prepare (512, 44100.0);

        // Argument 0 keeps the default format and 4 installs the AAC one.
        if (state.range (0) == 4)
            thread.setFormat (new media::AACWriterUMCAudioFormat());
        thread.openStems (nullptr, rec::RecorderThread::stemA);

        const auto start = std::chrono::steady_clock::now();
        // 60 s is 2,646,000 frames, which takes 162 blocks of 16,384.
        for (int written = 0; written < seconds * 44100; written += 16384)
        {
            thread.write (block);
            // The worker is never started here, so queueing and draining alternate on this thread.
            thread.drain();
        }
        // Closing is inside the timed span, so the cost of finishing the files counts.
        thread.closeAll();
        realTimes =
            seconds / std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    state.counters["timesRealTime"] = realTimes;
}
BENCHMARK (RecorderThreadWriting)->Arg (0)->Arg (4)->Iterations (1)->Unit (benchmark::kMillisecond);

} // namespace
