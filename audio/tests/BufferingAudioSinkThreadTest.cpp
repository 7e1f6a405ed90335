/*
 * Checks a sink that stores the selected channels of incoming audio in a FIFO and passes blocks
 * from there to processBlock on a worker thread. CollectingSink records the latest block and
 * counts blocks and overflows. Each sink is prepared before its first write, and the worker is
 * started only where processing is tested, so the FIFO counts of the other tests stay still.
 */
#include "audio/BufferingAudioSinkThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{

class CollectingSink : public rec::BufferingAudioSinkThread
{
public:
    CollectingSink (int blockFrames, int fifoSize, int channels)
        : rec::BufferingAudioSinkThread ("Test sink", juce::Thread::Priority::normal, blockFrames, fifoSize,
                                         channels)
    {
    }

    // The worker calls the overrides below, so it must stop while this part of the object still
    // exists; the base destructor would be too late.
    ~CollectingSink() override { stopWorker(); }

    std::atomic<int> blocks{0};
    std::atomic<int> overflows{0};
    // Not atomic, so the test reads it only once stopWorker has returned.
    juce::AudioBuffer<float> last;

protected:
    void processBlock (juce::AudioBuffer<float>& block) override
    {
        // Copied before the counter goes up, so a thread that sees the new count finds the copy
        // made.
        last.makeCopyOf (block);
        ++blocks;
    }

    void onFifoOverflow() override { ++overflows; }
};

/** A block of `channels` channels whose channel c holds c + 1 everywhere. */
juce::AudioBuffer<float> numbered (int channels, int frames)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), float (c + 1), frames);
    return buffer;
}

TEST (BufferingAudioSinkThread, AnEmptySelectionStoresNothing)
{
    CollectingSink sink (256, 1024, 2);
    sink.prepare (256, 44100.0);
    // No setInputChannels call came before, so 1000 frames are neither stored nor counted as an
    // overflow.
    const auto input = numbered (2, 1000);
    sink.write (input);
    EXPECT_EQ (sink.getNumReady(), 0);
    EXPECT_EQ (sink.getFramesStored(), 0);
    EXPECT_EQ (sink.overflows.load(), 0);
}

TEST (BufferingAudioSinkThread, AnOverfillingWriteStoresNothingAndOverflowsOnce)
{
    CollectingSink sink (256, 1024, 2);
    // 3 has bits 0 and 1 set, which selects channels 0 and 1.
    sink.setInputChannels (juce::BigInteger (3));
    sink.prepare (256, 44100.0);
    sink.write (numbered (2, 1000));
    // 1000 + 100 frames exceed the 1024 of the FIFO. The second write is dropped whole, not cut to
    // what would still fit.
    sink.write (numbered (2, 100));
    EXPECT_EQ (sink.getNumReady(), 1000);
    EXPECT_EQ (sink.getFramesStored(), 1000);
    EXPECT_EQ (sink.overflows.load(), 1);
}

TEST (BufferingAudioSinkThread, KeepsTheSelectedChannelsAndProcessesOnlyWhenMoreThanABlockIsReady)
{
    CollectingSink sink (256, 4096, 12);
    sink.setInputChannels (juce::BigInteger (3));
    sink.prepare (256, 44100.0);
    sink.startThread();

    const auto input = numbered (12, 256);
    const float* const* channels = input.getArrayOfReadPointers();
    {
        testing_support::ScopedRealtimeCheck realtime;
        sink.audioDeviceIOCallback (channels, 12, nullptr, 0, 256);
    }
    // Exactly 256 frames are ready, which is not more than one block, so the worker has to leave
    // them alone.
    EXPECT_FALSE (testing_support::waitUntilWithoutMessageLoop ([&] { return sink.blocks.load() > 0; },
                                                                std::chrono::milliseconds (100)));

    // The 257th frame makes one block of 256 due and stays behind itself.
    sink.audioDeviceIOCallback (channels, 12, nullptr, 0, 1);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return sink.blocks.load() == 1; }));
    sink.stopWorker();

    ASSERT_EQ (sink.last.getNumChannels(), 2);
    EXPECT_EQ (sink.last.getSample (0, 10), 1.0f);
    EXPECT_EQ (sink.last.getSample (1, 10), 2.0f);
    EXPECT_EQ (sink.getNumReady(), 1);

    // Hands over the incomplete rest as a block of its own: 1 frame, so 256 + 1 = 257 are taken in
    // total.
    sink.drain();
    EXPECT_EQ (sink.blocks.load(), 2);
    EXPECT_EQ (sink.last.getNumSamples(), 1);
    EXPECT_EQ (sink.getFramesTaken(), 257);
}

} // namespace
