/*
 * Carries audio from the device callback to a worker thread through a FIFO. The write side stores
 * the selected channels and wakes the worker; the worker copies a block out under readerLock and
 * processes it after letting the lock go. Preparing and changing channels take the same lock, so
 * neither can happen in the middle of that copy. At the end, stopWorker comes first and drain then
 * handles what is left.
 */
#include "audio/BufferingAudioSinkThread.h"

namespace rec
{

BufferingAudioSinkThread::BufferingAudioSinkThread (const juce::String& name,
                                                    juce::Thread::Priority threadPriority, int blockFrames,
                                                    int fifoSize, int channelCount)
    : juce::Thread (name), blockSize (blockFrames), fifo (channelCount, fifoSize),
      blockBuffer (channelCount, blockFrames)
{
    blockBuffer.clear();
    setPriority (threadPriority);
}

BufferingAudioSinkThread::~BufferingAudioSinkThread()
{
    stopWorker();
}

void BufferingAudioSinkThread::setInputChannels (const juce::BigInteger& channels)
{
    const juce::ScopedLock sl (readerLock);
    selection.setChannels (channels);
    // The block and the FIFO must keep the same channel count, since the worker reads one into the
    // other; the lock keeps it from seeing only one of them changed.
    blockBuffer.setSize (selection.getNumChannels(), blockSize);
    blockBuffer.clear();
    fifo.setNumChannels (selection.getNumChannels());
}

void BufferingAudioSinkThread::audioDeviceIOCallback (const float* const* inputs, int numInputs,
                                                      float* const*, int, int numSamples)
{
    // The view refers to the device's own memory without copying; the cast is there only because
    // the buffer's constructor takes non-const pointers.
    const juce::AudioBuffer<float> view (const_cast<float* const*> (inputs), numInputs, numSamples);
    write (view);
}

void BufferingAudioSinkThread::write (const juce::AudioBuffer<float>& buffer)
{
    // One writer and one reader on a lock-free ring: the audio thread never waits for the worker's copy.
    if (selection.getNumChannels() == 0)
        return;

    selection.setSource (&buffer);
    const int frames = selection.getNumFrames();

    // A block that does not fit is dropped whole and takes no frame numbers: 512 frames stored,
    // 512 lost and 512 stored leave the count at 1024.
    if (fifo.write (selection.getPointers(), selection.getNumChannels(), 0, frames))
        framesStored += frames;
    else
        onFifoOverflow();

    selection.reset();

    // With exactly one block ready the worker wakes but takes nothing, as it wants more than a
    // block. With blocks of 512, a further write of 64 makes 576 ready; one block is taken and 64
    // frames stay.
    if (fifo.getNumReady() >= blockSize)
        wake();
}

void BufferingAudioSinkThread::prepare (int frames, double rate)
{
    const juce::ScopedLock sl (readerLock);
    AudioSink::prepare (frames, rate);
    signalDetected = false;

    if (!blockBuffer.hasBeenCleared())
        blockBuffer.clear();

    fifo.reset();
    selection.reset();
    framesStored = 0;
    framesTaken = 0;
}

void BufferingAudioSinkThread::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device != nullptr)
        prepare (device->getDefaultBufferSize(), device->getCurrentSampleRate());
}

void BufferingAudioSinkThread::audioDeviceStopped()
{
    setPrepared (false);
}

void BufferingAudioSinkThread::wake() noexcept
{
    // The worker loop sleeps on the event; notify also ends a juce::Thread::wait entered by code
    // running on this thread.
    wakeUp.signal();
    notify();
}

void BufferingAudioSinkThread::stopWorker()
{
    // The exit flag must be set before the wake, or the worker could wake, find no reason to leave
    // and go back to an endless wait.
    signalThreadShouldExit();
    wake();
    waitForThreadToExit (-1);
}

bool BufferingAudioSinkThread::takeBlock (int frames)
{
    const juce::ScopedLock sl (readerLock);
    return selection.getNumChannels() > 0 && fifo.read (blockBuffer, 0, frames);
}

void BufferingAudioSinkThread::drain()
{
    for (;;)
    {
        // Blocks are full until the remainder: 1100 frames in blocks of 512 are processed as 512,
        // 512 and 76.
        const int frames = juce::jmin (blockSize, fifo.getNumReady());

        if (frames <= 0 || !takeBlock (frames))
            break;

        processBlock (blockBuffer);
        framesTaken += frames;
    }

    // Brings the block back to its full size after a short one, keeping the memory it already has
    // where that is large enough.
    blockBuffer.setSize (selection.getNumChannels(), blockSize, false, false, true);
}

void BufferingAudioSinkThread::run()
{
    while (!threadShouldExit())
    {
        // More than one block: the frames of a block just completed may still be arriving.
        while (!threadShouldExit() && fifo.getNumReady() > blockSize && takeBlock (blockSize))
        {
            processBlock (blockBuffer);
            framesTaken += blockSize;
        }

        // A wake sent while the loop is still busy is kept by the event, so this wait then returns
        // at once.
        wakeUp.wait (-1);
    }
}

} // namespace rec
