// The tablet link's hot paths: the resampler from a 48000 Hz device to the link's 44100 Hz, beside JUCE's
// resampler on the same blocks, and posting a title into the MIDI thread's queue.

#include "midi/bench/support/StepTiming.h"
#include "midi/KezModuleImpl.h"
#include "midi/LinkResampler.h"

#include <benchmark/benchmark.h>

namespace
{

// Two resamplers get the same noise, block size and ratio, and both report output frames as items,
// so their rates can be compared directly. The link's resampler is pushed a block and says how
// many frames it made, while JUCE's pulls from a looping source and is told how many to make. The
// title benchmark stands apart: it times posting alone and empties the queue outside the timing.
constexpr int blockSize = 128;
// Input frames per output frame, about 1.088: a block of 128 gives 117.6 frames on average, which
// fits the 139 frames of the output buffers.
constexpr double ratio = 48000.0 / 44100.0;

// The fixed seed gives both resamplers the same samples, from -0.5 up to but not including 0.5.
juce::AudioBuffer<float> noise (int frames)
{
    juce::AudioBuffer<float> buffer (2, frames);
    juce::Random random (5);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    return buffer;
}

void BM_LinkResampler48000To44100 (benchmark::State& state)
{
    auto input = noise (blockSize);
    juce::AudioBuffer<float> output (2, 139);
    kez::LinkResampler resampler;
    resampler.setRatio (ratio);
    resampler.prepare (blockSize, 48000.0);
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        frames += resampler.process (input, blockSize, output, 139);
        benchmark::DoNotOptimize (output.getReadPointer (0));
    }
    state.SetItemsProcessed (frames);
    midi_bench::timeSteps (state, 20000, [&] (int) { resampler.process (input, blockSize, output, 139); });
}
BENCHMARK (BM_LinkResampler48000To44100);

void BM_JuceResampler48000To44100 (benchmark::State& state)
{
    auto input = noise (blockSize);
    // Refers to the buffer without copying it, so input has to outlive the source. Looping keeps
    // it from running dry.
    juce::MemoryAudioSource source (input, false, true);
    juce::ResamplingAudioSource resampler (&source, false, 2);
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (139, 44100.0);
    juce::AudioBuffer<float> output (2, 139);
    // The same frames per call as the link's resampler makes from one block.
    double owed = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        // Carries the fraction over: the first four calls ask for 117, 118, 117 and 118 frames,
        // 470 in all against 470.4 owed.
        owed += blockSize / ratio;
        const auto count = static_cast<int> (owed);
        owed -= count;
        resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&output, 0, count));
        frames += count;
        benchmark::DoNotOptimize (output.getReadPointer (0));
    }
    state.SetItemsProcessed (frames);
}
BENCHMARK (BM_JuceResampler48000To44100);

void BM_PostTitleIntoTheMidiThreadQueue (benchmark::State& state)
{
    const juce::TemporaryFile none;
    kez::Module module (none.getFile());
    kez::Module::Impl impl (module, none.getFile());
    impl.connected = true;
    impl.midiThread.startThread();
    const juce::String title ("Artist \n Title : Remix");
    int posted = 0;
    for (auto _ : state)
    {
        impl.midiThread.postTitle (0, title, 1);
        // At most 4096 titles are posted between two clears, so the backlog stays bounded. Pausing
        // the clock has a cost of its own, which is spread over those posts.
        if (++posted % 4096 == 0)
        {
            state.PauseTiming();
            impl.midiThread.clearQueue();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed (state.iterations());
    impl.midiThread.clearQueue();
    // The 4000 steps start from an emptied queue and stay below the 4096 of the loop above, so
    // they need no clear in between.
    midi_bench::timeSteps (state, 4000, [&] (int) { impl.midiThread.postTitle (0, title, 1); });
    impl.midiThread.clearQueue();
    impl.connected = false;
}
BENCHMARK (BM_PostTitleIntoTheMidiThreadQueue);

} // namespace
