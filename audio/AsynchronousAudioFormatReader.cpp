#include "audio/AsynchronousAudioFormatReader.h"

#include "audio/CachedAudioReader.h"
#include "audio/SharedAsynchronousAudioFormatReaderThread.h"

namespace brio
{

AsynchronousAudioFormatReader::ReadJob::ReadJob (juce::AudioFormatReader* source, juce::int64 start,
                                                 int frames, AudioBufferPool* bufferPool,
                                                 ReadListener* jobListener)
    : reader (source), startFrame (start), length (frames), pool (bufferPool), listener (jobListener)
{
}

AsynchronousAudioFormatReader::ReadJob::~ReadJob()
{
    if (buffer != nullptr && pool != nullptr)
        pool->release (buffer);
}

void AsynchronousAudioFormatReader::ReadJob::cancelIfFor (const ReadListener* other) noexcept
{
    if (listener == other)
        cancelled = true;
}

bool AsynchronousAudioFormatReader::ReadJob::readNext()
{
    if (pool == nullptr || reader == nullptr)
        return false;

    buffer = pool->acquire();
    const int n = std::min (length - framesRead, buffer->getNumSamples());

    if (reader->read (buffer, 0, n, startFrame + framesRead, true, true))
    {
        framesRead += n;
        return true;
    }

    pool->release (buffer);
    buffer = nullptr;
    return false;
}

void AsynchronousAudioFormatReader::ReadJob::deliver()
{
    const int n = framesRead - framesDelivered;

    if (listener != nullptr)
        listener->readJobDataAvailable (buffer, 0, framesDelivered, n, startFrame, length);

    framesDelivered += n;

    if (buffer != nullptr && pool != nullptr)
        pool->release (buffer);

    buffer = nullptr;
}

void AsynchronousAudioFormatReader::ReadJob::notifyFinished()
{
    if (listener != nullptr)
        listener->readJobFinished (startFrame, length);
}

AsynchronousAudioFormatReader::AsynchronousAudioFormatReader (juce::AudioFormatReader* reader,
                                                              bool deleteWhenDone)
    : AudioFormatReaderDecorator<juce::AudioFormatReader> (reader, deleteWhenDone),
      isCached (dynamic_cast<CachedAudioReader*> (reader) != nullptr), lockReads (!isCached)
{
    SharedAsynchronousAudioFormatReaderThread::registerReader (this);
}

AsynchronousAudioFormatReader::~AsynchronousAudioFormatReader()
{
    cancelPendingUpdate();
    SharedAsynchronousAudioFormatReaderThread::unregisterReader (this);

    const juce::ScopedLock jl (jobLock);
    dropAllJobs();
    thread = nullptr;
}

bool AsynchronousAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels,
                                                 int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                                 int numSamples)
{
    // No wake-up of the shared thread from here: a read of a cached reader comes from the audio thread and
    // must not touch a lock, and a job whose read failed is retried by the thread on its own.
    if (wrapped == nullptr)
        return false;

    if (lockReads)
    {
        const juce::ScopedLock sl (readLock);
        return wrapped->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer,
                                     startSampleInFile, numSamples);
    }

    return wrapped->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                 numSamples);
}

bool AsynchronousAudioFormatReader::requestRead (ReadListener* listener, juce::int64 start, int length)
{
    if (listener == nullptr || start < 0 || length < 0)
        return false;

    {
        const juce::ScopedLock jl (jobLock);

        if (thread == nullptr)
            return false;

        pending.emplace_back (this, start, length, &thread->getBufferPool(), listener);
        ++numJobs;
    }

    // A cached reader's first slice is read here; a delivery that follows on the message thread then runs
    // without this function's hold of the job lock.
    if (isCached && serveOneChunk())
        return true;

    const juce::ScopedLock jl (jobLock);

    if (thread != nullptr)
        thread->wakeUp();

    return true;
}

void AsynchronousAudioFormatReader::cancelRequests (const ReadListener* listener)
{
    const juce::ScopedLock jl (jobLock);

    for (auto* list : {&pending, &reading, &ready, &delivering})
        for (auto& job : *list)
            job.cancelIfFor (listener);
}

bool AsynchronousAudioFormatReader::isRegionAvailable (juce::int64 start,
                                                       juce::int64 numSamples) const noexcept
{
    if (auto* cached = dynamic_cast<const CachedAudioReader*> (wrapped))
        return cached->isRegionAvailable (start, numSamples);

    return true;
}

bool AsynchronousAudioFormatReader::hasPendingJobs() const
{
    const juce::ScopedLock jl (jobLock);
    return !pending.empty();
}

bool AsynchronousAudioFormatReader::serveOneChunk()
{
    bool completed = false;

    {
        const juce::ScopedLock jl (jobLock);

        if (pending.empty())
            return false;

        auto job = pending.begin();

        if (job->isCancelled())
        {
            ready.splice (ready.end(), pending, job); // dropped by the delivery, without a call
            completed = true;
        }
        else
        {
            // While it is read the job sits in its own list, so a second caller steps the next job, never
            // this one.
            reading.splice (reading.end(), pending, job);
            bool read = false;

            {
                const juce::ScopedUnlock unlocked (jobLock);
                read = job->readNext();
            }

            if (read || job->isCancelled())
            {
                ready.splice (ready.end(), reading, job);
                completed = true;
            }
            else
            {
                pending.splice (pending.begin(), reading, job);
            }
        }
    }

    if (!completed)
        return false;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Inside a delivery the outer loop goes on with the slice just read: no recursion.
        if (deliveryDepth == 0)
            handleAsyncUpdate();
    }
    else
    {
        triggerAsyncUpdate();
    }

    return true;
}

void AsynchronousAudioFormatReader::handleAsyncUpdate()
{
    const juce::ScopedLock jl (jobLock);
    ++deliveryDepth;

    while (!ready.empty())
    {
        auto job = ready.begin();

        if (job->isCancelled())
        {
            ready.erase (job);
            --numJobs;
            continue;
        }

        delivering.splice (delivering.end(), ready, job);

        {
            const juce::ScopedUnlock unlocked (jobLock);
            job->deliver();
        }

        if (job->isCancelled())
        {
            delivering.erase (job);
            --numJobs;
        }
        else if (job->isComplete())
        {
            // The notice goes out without the job lock: a listener may release readers from it, which waits
            // for the shared thread, which may be waiting for this lock.
            {
                const juce::ScopedUnlock unlocked (jobLock);
                job->notifyFinished();
            }

            delivering.erase (job);
            --numJobs;
        }
        else
        {
            pending.splice (pending.end(), delivering, job);

            const juce::ScopedUnlock unlocked (jobLock);
            serveOneChunk();
        }
    }

    --deliveryDepth;
}

void AsynchronousAudioFormatReader::dropAllJobs()
{
    for (auto* list : {&pending, &reading, &ready, &delivering})
    {
        numJobs -= static_cast<int> (list->size());
        list->clear();
    }
}

void AsynchronousAudioFormatReader::detachFromThread()
{
    const juce::ScopedLock jl (jobLock);
    dropAllJobs();
    thread = nullptr;
}

} // namespace brio
