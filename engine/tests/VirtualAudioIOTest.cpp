/*
 * Checks how VirtualAudioIO carries device blocks through a processor: cutting them into
 * sub-blocks by sample rate, mapping channels around null pointers, preparing and releasing the
 * processor, and running without allocations. AdapterRig puts a fake device in front of the
 * adapter and a noting processor behind it, so samples enter at the device, gain a known amount
 * per channel and come back in the outputs. Tests go through the rig's device, or call the
 * adapter's callback directly to pass null pointers, longer blocks or calls from another thread. A
 * processor is prepared at the device's start or, if that is past, when it is given.
 */
#include "engine/graph/VirtualAudioIO.h"
#include "engine/tests/support/FakeAudioDevice.h"

#include "audio/BrioAudioProcessor.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

namespace virtual_io_test
{

/** Notes the blocks it gets, where each lies in the device block and the device's latency, and adds 1 to
    channel 0, 2 to channel 1, so the road through it shows. */
class NotingProcessor : public brio::BrioAudioProcessor, public torvane_engine::DeviceFollower
{
public:
    NotingProcessor() : brio::BrioAudioProcessor ("Noting", 2, 2)
    {
        // Reserved up front because the vectors are filled during the audio callback, where the
        // allocation check would count a reallocation. Entries beyond the capacity are dropped, as
        // in the threaded test with its hundreds of blocks.
        blocks.reserve (64);
        offsets.reserve (64);
    }

    void setDeviceOutputLatency (int frames) noexcept override { latency = frames; }
    void setDeviceBlockOffset (int frames) noexcept override
    {
        if (offsets.size() < offsets.capacity())
            offsets.push_back (frames);
    }

    void prepareToPlay (double rate, int size) override
    {
        preparedRate = rate;
        preparedSize = size;
        ++prepares;
    }
    void releaseResources() override { ++releases; }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        if (blocks.size() < blocks.capacity())
            blocks.push_back (buffer.getNumSamples());
        // Sticky: one block whose first channel does not start on a 32-byte boundary makes it
        // false for good.
        aligned = aligned && ((uintptr_t)buffer.getReadPointer (0) % 32u) == 0;
        channels = buffer.getNumChannels();
        for (int c = 0; c < std::min (2, buffer.getNumChannels()); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, buffer.getSample (c, i) + (float)(c + 1));
    }

    std::vector<int> blocks, offsets;
    // -1 until told, so a missing call differs from a latency of 0.
    int latency = -1;
    double preparedRate = 0.0;
    int preparedSize = 0;
    int prepares = 0;
    int releases = 0;
    int channels = 0;
    bool aligned = true;
};

/** A started adapter over a fake device of the rate and block size. */
struct AdapterRig
{
    AdapterRig (double rate, int blockSize) : device ("Fake A", control)
    {
        control.rate = rate;
        control.blockSize = blockSize;
        // Twice the block size, so that a block size passed by mistake would not match.
        control.outputLatency = 2 * blockSize;
        // Given before the start, so that the start prepares it.
        adapter.setProcessor (&processor);
        // 3 is a channel mask with bits 0 and 1 set: two inputs and two outputs.
        device.open (3, 3, rate, blockSize);
        device.start (&adapter);
    }

    std::vector<std::vector<float>> run (int numSamples, std::vector<std::vector<float>> inputs = {})
    {
        std::vector<std::vector<float>> outputs (2);
        device.runBlock (inputs, outputs, numSamples);
        return outputs;
    }

    fake_device::Control control;
    NotingProcessor processor;
    torvane_engine::VirtualAudioIO adapter{2, 2};
    fake_device::Device device; // last: its close tells the adapter, which releases the processor
};

} // namespace virtual_io_test

using namespace virtual_io_test;

TEST (VirtualAudioIO, DeviceBlocksAreCutIntoSubBlocksByTheSampleRate)
{
    struct Case
    {
        double rate;
        int block;
        std::vector<int> expected;
        int prepared;
    };
    // A remainder shorter than two sub-blocks stays whole: at 44100 Hz, 700 gives 256 and then
    // 444, as 444 is below 512, while 512 is still cut into 256 and 256. Where blocks are cut, the
    // prepared size is the smaller of the device block and two sub-blocks, so 512 for 700 but 300
    // for 300. At 22050 Hz the device block passes uncut.
    const Case cases[] = {
        {44100.0, 512, {256, 256}, 512},
        {44100.0, 1024, {256, 256, 256, 256}, 512},
        {44100.0, 700, {256, 444}, 512},
        {44100.0, 300, {300}, 300},
        {48000.0, 256, {256}, 256},
        {96000.0, 512, {512}, 512},
        {192000.0, 4096, {1024, 1024, 1024, 1024}, 2048},
        {22050.0, 777, {777}, 777},
        {22050.0, 4096, {4096}, 4096},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.block));
        AdapterRig rig (c.rate, c.block);
        EXPECT_EQ (rig.processor.preparedRate, c.rate);
        EXPECT_EQ (rig.processor.preparedSize, c.prepared);
        rig.run (c.block);
        EXPECT_EQ (rig.processor.blocks, c.expected);
        EXPECT_TRUE (rig.processor.aligned);
        EXPECT_EQ (rig.processor.channels, 2);
        // Each sub-block is told where it lies in the device block, and the processor the device's latency.
        std::vector<int> offsets;
        // The exchange yields the old offset and stores the next: 256 and 444 give the offsets 0
        // and 256.
        for (int offset = 0; const int block : c.expected)
            offsets.push_back (std::exchange (offset, offset + block));
        EXPECT_EQ (rig.processor.offsets, offsets);
        EXPECT_EQ (rig.processor.latency, 2 * c.block);
    }
}

TEST (VirtualAudioIO, InputsSkipNullChannelsAndMissingOnesAreZero)
{
    AdapterRig rig (44100.0, 256);
    // Each sample equals its index, so a result tells which input sample it came from.
    const std::vector<float> ramp = []
    {
        std::vector<float> r (256);
        for (size_t i = 0; i < r.size(); ++i)
            r[i] = (float)i;
        return r;
    }();

    // One input: work channel 1 is zero, so the output is just what the processor added.
    auto outputs = rig.run (256, {ramp});
    EXPECT_EQ (outputs[0][10], 10.0f + 1.0f);
    EXPECT_EQ (outputs[1][10], 2.0f);

    // A null first input pointer: the second input becomes work channel 0.
    std::vector<const float*> in{nullptr, ramp.data()};
    std::vector<float> left (256), right (256);
    // The null output is skipped in the same way: right, at index 2, gets work channel 1, which is
    // 0 + 2 = 2.
    std::vector<float*> out{left.data(), nullptr, right.data()};
    rig.adapter.audioDeviceIOCallback (in.data(), 2, out.data(), 3, 256);
    EXPECT_EQ (left[100], 101.0f);
    EXPECT_EQ (right[100], 2.0f);
}

TEST (VirtualAudioIO, WithoutAProcessorNonNullOutputsAreZero)
{
    AdapterRig rig (44100.0, 256);
    rig.adapter.setProcessor (nullptr);
    auto outputs = rig.run (256);
    for (const auto& channel : outputs)
        for (const auto sample : channel)
            ASSERT_EQ (sample, 0.0f);
    EXPECT_TRUE (rig.processor.blocks.empty());

    // An adapter never started has nothing to run either.
    torvane_engine::VirtualAudioIO idle (2, 2);
    NotingProcessor processor;
    idle.setProcessor (&processor);
    std::vector<float> left (64, 5.0f);
    std::vector<float*> out{left.data(), nullptr};
    idle.audioDeviceIOCallback (nullptr, 0, out.data(), 2, 64);
    EXPECT_EQ (left[63], 0.0f);
    // Being given is not enough: preparing waits for a started device.
    EXPECT_EQ (processor.prepares, 0);
}

TEST (VirtualAudioIO, AProcessorGivenWhileRunningIsPreparedAndTheStopReleasesIt)
{
    AdapterRig rig (48000.0, 512);
    NotingProcessor second;
    rig.adapter.setProcessor (&second);
    EXPECT_EQ (second.prepares, 1);
    EXPECT_EQ (second.preparedSize, 512);
    EXPECT_EQ (second.latency, 1024);
    rig.run (512);
    // Prepared for 512 but handed 256 at a time: the prepared size is an upper limit, not the size
    // of each block.
    EXPECT_EQ (second.blocks, (std::vector<int>{256, 256}));
    EXPECT_EQ (rig.processor.releases, 0); // the previous one is neither released nor told

    // Declared after rig, second is destroyed before the rig's device closes, so it has to be
    // released by this stop.
    rig.device.stop();
    EXPECT_FALSE (rig.adapter.isPrepared());
    EXPECT_EQ (second.releases, 1);
}

TEST (VirtualAudioIO, ALongerDeviceBlockGoesInPreparedPiecesWithoutAllocating)
{
    struct Case
    {
        double rate;
        int announced;
        int delivered;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {44100.0, 200, 300, {200, 100}},            // shorter than a sub-block when announced
        {44100.0, 256, 1300, {256, 256, 256, 256}}, // beyond the work buffer: in two stretches
        {22050.0, 100, 250, {100, 100, 50}},        // any other rate
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.delivered);
        AdapterRig rig (c.rate, c.announced);
        std::vector<std::vector<float>> inputs (2, std::vector<float> ((size_t)c.delivered, 0.5f));
        // 9.0 matches neither expected result, so samples that were never written would stand out.
        std::vector<std::vector<float>> outputs (2, std::vector<float> ((size_t)c.delivered, 9.0f));
        std::vector<const float*> in{inputs[0].data(), inputs[1].data()};
        std::vector<float*> out{outputs[0].data(), outputs[1].data()};
        {
            testing_support::ScopedRealtimeCheck realtime;
            rig.adapter.audioDeviceIOCallback (in.data(), 2, out.data(), 2, c.delivered);
            EXPECT_EQ (realtime.getAllocationCount(), 0);
        }
        int total = 0;
        // No piece may exceed the size the processor was prepared for, and together they must
        // cover the whole delivery, with nothing lost or run twice.
        for (auto b : rig.processor.blocks)
        {
            EXPECT_LE (b, rig.processor.preparedSize);
            total += b;
        }
        EXPECT_EQ (total, c.delivered);
        if (c.delivered == 300)
        {
            EXPECT_EQ (rig.processor.blocks, c.expected);
        }
        // The last sample is checked, where a lost tail would show: 0.5 + 1 on channel 0 and 0.5 +
        // 2 on channel 1.
        EXPECT_EQ (outputs[0][(size_t)c.delivered - 1], 1.5f);
        EXPECT_EQ (outputs[1][(size_t)c.delivered - 1], 2.5f);
    }
}

TEST (VirtualAudioIO, ProcessorsGivenOnTheMessageThreadReachTheAudioThreadWhole)
{
    AdapterRig rig (44100.0, 256);
    NotingProcessor other;
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio (
        [&]
        {
            std::vector<float> left (256), right (256);
            float* outputs[] = {left.data(), right.data()};
            while (running.load())
            {
                rig.adapter.audioDeviceIOCallback (nullptr, 0, outputs, 2, 256);
                ++blocks;
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        // The order repeats every six rounds: other, the rig's, none, the rig's, other, none. The
        // last round, 199, gives the rig's own, so other is no longer attached when it is
        // destroyed ahead of rig.
        rig.adapter.setProcessor (i % 3 == 2 ? nullptr : (i % 2 == 0 ? &other : &rig.processor));
        const int seen = blocks.load();
        // Waits for two more finished blocks: the first may have begun before the change, but the
        // second began after it and so ran with the new processor.
        testing_support::waitUntilWithoutMessageLoop ([&] { return blocks.load() > seen + 1; });
    }
    running = false;
    // The thread uses rig and the locals by reference, so it must end before they do.
    audio.join();
    EXPECT_GT (other.prepares, 0);
    EXPECT_GT (blocks.load(), 200);
}
