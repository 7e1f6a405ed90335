#pragma once

#include "audio/AudioSink.h"
#include "audio/ChannelSelection.h"
#include "audio/MultichannelFifo.h"

#include <atomic>

namespace rec
{

/** Moves audio out of the real-time thread: the sink side copies the selected input channels into a FIFO,
    and a worker thread takes fixed-size blocks out of it and hands them to `processBlock`. Frames are
    numbered from the last prepare in the order they were stored, so a client can name the frame at which
    a change of its takes effect. */
class BufferingAudioSinkThread : public juce::Thread, public AudioSink
{
public:
    /** A sink keeping `channelCount` channels in a FIFO of `fifoSize` frames, processed in blocks of
        `blockSize` frames by a thread of that name and priority. The thread is not started. Owner's thread.
     */
    BufferingAudioSinkThread (const juce::String& name, juce::Thread::Priority threadPriority, int blockSize,
                              int fifoSize, int channelCount);

    /** Stops the worker, waiting for it. Owner's thread. */
    ~BufferingAudioSinkThread() override;

    /** Keeps the given input channels from now on; resizes the block and the FIFO. Owner's thread, while no
        block is written. */
    void setInputChannels (const juce::BigInteger& channels);

    /** The selected input channels. Owner's thread. */
    const juce::BigInteger& getInputChannels() const noexcept { return selection.getChannels(); }

    /** Wraps the inputs in a buffer and writes them. Allocates nothing. Audio thread. */
    void audioDeviceIOCallback (const float* const* inputs, int numInputs, float* const* outputs,
                                int numOutputs, int numSamples) override;

    /** Stores the selected channels of the buffer, or calls `onFifoOverflow` when they do not fit; wakes
        the worker once a block is ready. Takes no lock: the FIFO is a single-writer, single-reader ring.
        Audio thread. */
    void write (const juce::AudioBuffer<float>& buffer) override;

    /** Marks the sink prepared, clears the signal mark, empties the FIFO and restarts frame numbering.
        Owner's thread, while no block is written. */
    void prepare (int blockSize, double sampleRate) override;

    /** Prepares from the device's buffer size and sample rate. Device thread. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;

    /** Clears the prepared mark. Device thread. */
    void audioDeviceStopped() override;

    /** Wakes the worker. Any thread. */
    void wake() noexcept;

    /** Asks the worker to exit and waits for it, however long the block in progress takes. Owner's thread. */
    void stopWorker();

    /** Processes what is left in the FIFO, a last partial block included, on the calling thread. Owner's
        thread, with the worker stopped and no block written. */
    void drain();

    /** The frames stored since the last prepare. Any thread. */
    juce::int64 getFramesStored() const noexcept { return framesStored.load(); }

    /** The first frame of the block being processed, or of the next one. Worker thread. */
    juce::int64 getFramesTaken() const noexcept { return framesTaken; }

    /** The frames waiting in the FIFO. Any thread. */
    int getNumReady() const noexcept { return fifo.getNumReady(); }

    /** The frames of one block. Any thread. */
    int getBlockSize() const noexcept { return blockSize; }

    void run() override;

protected:
    /** Handles one block read from the FIFO. Worker thread (or the draining thread). */
    virtual void processBlock (juce::AudioBuffer<float>& block) = 0;

    /** A block did not fit into the FIFO and is lost. Audio thread: no locks, allocation or I/O. */
    virtual void onFifoOverflow() = 0;

    /** True once a derived class saw its first signal since the last prepare. Any thread. */
    std::atomic<bool> signalDetected{false};

private:
    const int blockSize;
    MultichannelFifo fifo;
    // The worker's reads against prepare and channel changes; never taken by the audio thread.
    juce::CriticalSection readerLock;
    ChannelSelection selection;
    juce::AudioBuffer<float> blockBuffer;
    juce::WaitableEvent wakeUp;
    std::atomic<juce::int64> framesStored{0};
    juce::int64 framesTaken = 0;

    bool takeBlock (int frames);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BufferingAudioSinkThread)
};

} // namespace rec
