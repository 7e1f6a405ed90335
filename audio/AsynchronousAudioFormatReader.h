#pragma once

#include "audio/AudioBufferPool.h"
#include "audio/AudioFormatReaderDecorator.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <list>

namespace brio
{

class SharedAsynchronousAudioFormatReaderThread;

/** Wraps another reader and offers two ways of reading it.

    Synchronous reads pass straight through to the wrapped reader, serialised by a lock unless the wrapped
    reader is a cached reader, whose reads need none (so such a read never waits).

    Read jobs: a listener asks for a range; the range is read in slices of at most one pool buffer (32,768
    frames) by the shared "AsynchronousAudioReader" thread (or at once, for a cached reader), and each
    slice is handed to the listener on the message thread, followed by a finished notice. Cancelling a
    listener, or destroying the reader, stops every further call to it. */
class AsynchronousAudioFormatReader : public AudioFormatReaderDecorator<juce::AudioFormatReader>,
                                      private juce::AsyncUpdater
{
public:
    /** Whoever asks the reader for frames. */
    class ReadListener
    {
    public:
        virtual ~ReadListener() = default;

        /** numFrames frames lie in `buffer` (2 channels) from `bufferStart` (always 0) on: the frames
            jobOffset to jobOffset + numFrames - 1 of the job of jobLength frames from jobStart. The buffer
            is lent for the call only. Message thread. */
        virtual void readJobDataAvailable (juce::AudioBuffer<float>* buffer, int bufferStart, int jobOffset,
                                           int numFrames, juce::int64 jobStart, int jobLength) = 0;

        /** Every frame of the job has been delivered. Message thread. */
        virtual void readJobFinished (juce::int64 jobStart, int jobLength) = 0;
    };

    /** One request: the frames to read, how far reading and delivery have come, and the pool buffer that
        holds the slice read last until it is delivered. */
    class ReadJob
    {
    public:
        /** Not cancelled, no reader, no listener, every count 0. */
        ReadJob() = default;

        /** A job of `length` frames from `startFrame` of `reader`, for `listener`. */
        ReadJob (juce::AudioFormatReader* reader, juce::int64 startFrame, int length, AudioBufferPool* pool,
                 ReadListener* listener);

        /** Gives a buffer the job still holds back to the pool. */
        ~ReadJob();

        /** Cancels the job when it is for this listener. Under the reader's job lock. */
        void cancelIfFor (const ReadListener* listener) noexcept;

        /** Whether the job was cancelled. */
        bool isCancelled() const noexcept { return cancelled; }

        /** Whether every frame has been delivered. */
        bool isComplete() const noexcept { return framesDelivered == length; }

        /** Reads the next slice into a pool buffer; true when frames were read (a failed read gives the
            buffer back and counts nothing). A reading thread. */
        bool readNext();

        /** Hands the frames read since the last delivery to the listener and gives the buffer back.
            Message thread. */
        void deliver();

        /** Tells the listener the job is finished. Message thread. */
        void notifyFinished();

        juce::int64 getStartFrame() const noexcept { return startFrame; }
        int getLength() const noexcept { return length; }
        int getFramesRead() const noexcept { return framesRead; }
        int getFramesDelivered() const noexcept { return framesDelivered; }
        const juce::AudioBuffer<float>* getBuffer() const noexcept { return buffer; }

    private:
        bool cancelled = false;
        juce::AudioFormatReader* reader = nullptr;
        juce::int64 startFrame = 0;
        int length = 0;
        int framesRead = 0;
        int framesDelivered = 0;
        juce::AudioBuffer<float>* buffer = nullptr;
        AudioBufferPool* pool = nullptr;
        ReadListener* listener = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ReadJob)
    };

    /** Wraps a reader, deleting it on destruction when `deleteWhenDone` is set, and registers with the
        shared reader thread. Any thread but audio. */
    AsynchronousAudioFormatReader (juce::AudioFormatReader* reader, bool deleteWhenDone);

    /** Unregisters (waiting for a slice the shared thread is reading for it) and drops every job without
        calling its listener. Message thread. */
    ~AsynchronousAudioFormatReader() override;

    /** Reads through the wrapped reader (under the read lock unless it is a cached reader). Any thread;
        takes no lock over a cached reader. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Queues a job of `length` frames from `start` for the listener; false (nothing queued) for a null
        listener, a negative start or length, or when the shared thread is gone (shut-down). On a cached
        reader the first slice is read at once on the calling thread, and on the message thread a job whose
        frames are all loaded is delivered completely before this returns. Any thread but audio. */
    bool requestRead (ReadListener* listener, juce::int64 start, int length);

    /** Cancels every job of the listener: no further call reaches it. Any thread but audio. */
    void cancelRequests (const ReadListener* listener);

    /** Whether the wrapped reader is a CachedAudioReader. Any thread. */
    bool isCachedReader() const noexcept { return isCached; }

    /** True unless the wrapped reader is a cached reader that has not loaded the region yet. Any thread. */
    bool isRegionAvailable (juce::int64 start, juce::int64 numSamples) const noexcept;

    /** Jobs queued and not yet finished or dropped. Any thread. */
    int getNumJobs() const noexcept { return numJobs.load(); }

private:
    friend class SharedAsynchronousAudioFormatReaderThread;

    /** One read step of the first pending job; true when a slice was read (or a cancelled job was moved on
        to be dropped). */
    bool serveOneChunk();

    /** Whether a job waits for its next read step. */
    bool hasPendingJobs() const;

    /** The shared thread is going away: drop every job and forget the thread. */
    void detachFromThread();

    void handleAsyncUpdate() override;
    void dropAllJobs();

    juce::CriticalSection readLock;
    juce::CriticalSection jobLock;
    // A job lives in exactly one list: waiting for a read step, being read, read and waiting for delivery,
    // or being delivered. Jobs move between lists by splicing, so iterators stay valid.
    std::list<ReadJob> pending, reading, ready, delivering;
    std::atomic<int> numJobs{0};
    SharedAsynchronousAudioFormatReaderThread* thread = nullptr;
    int deliveryDepth = 0;
    bool isCached = false;
    bool lockReads = true;

    JUCE_DECLARE_NON_COPYABLE (AsynchronousAudioFormatReader)
};

} // namespace brio
