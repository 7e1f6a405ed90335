#pragma once

#include "audio/AudioBufferPool.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace brio
{

class AsynchronousAudioFormatReader;

/** The one thread, "AsynchronousAudioReader", that serves the read jobs of every asynchronous reader: one
    read step per reader per pass, in address order, with the shared pool of 2 × 32,768 slice buffers.
    It sleeps on its event when no job is waiting, polls every 1 ms while slices are flowing, and retries
    a job whose read failed every 10 ms (never spinning). Created by the first asynchronous reader and
    deleted by JUCE at shut-down. */
class SharedAsynchronousAudioFormatReaderThread : public juce::DeletedAtShutdown, public juce::Thread
{
public:
    /** Milliseconds between two attempts at a job whose read failed. */
    static constexpr int kRetryMilliseconds = 10;

    /** The thread, created and started on first use. Any thread but audio. */
    static SharedAsynchronousAudioFormatReaderThread* getInstance();

    /** The thread when it exists, else null. Any thread. */
    static SharedAsynchronousAudioFormatReaderThread* getInstanceWithoutCreating() noexcept;

    /** Stops the thread (without a time limit) after dropping the jobs of every reader still registered.
        Message thread. */
    ~SharedAsynchronousAudioFormatReaderThread() override;

    /** The slice buffers of every reader's jobs. Any thread. */
    AudioBufferPool& getBufferPool() noexcept { return pool; }

    /** Wakes the thread up to look for work. Any thread but audio. */
    void wakeUp();

private:
    friend class AsynchronousAudioFormatReader;

    SharedAsynchronousAudioFormatReaderThread();

    /** Registers a reader and wakes the thread; false when the thread is being deleted. */
    static SharedAsynchronousAudioFormatReaderThread* registerReader (AsynchronousAudioFormatReader* reader);

    /** Unregisters a reader, waiting for a step the thread is running for it. */
    static void unregisterReader (AsynchronousAudioFormatReader* reader);

    void run() override;

    std::vector<AsynchronousAudioFormatReader*> readers, readersToAdd, readersToRemove;
    juce::CriticalSection lock;
    AudioBufferPool pool{2, 32768, 16};
    juce::WaitableEvent wakeUpEvent;

    JUCE_DECLARE_NON_COPYABLE (SharedAsynchronousAudioFormatReaderThread)
};

} // namespace brio
