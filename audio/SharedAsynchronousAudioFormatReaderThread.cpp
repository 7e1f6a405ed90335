/*
 * Runs one shared background thread that serves registered readers a chunk at a time, in turn.
 * Registering and unregistering only queue changes under `lock`; run applies them at the start of
 * each pass, so its list stays fixed while it walks it. Locks are taken in the order creationLock,
 * `lock`, then a reader's jobLock.
 */
#include "audio/SharedAsynchronousAudioFormatReaderThread.h"

#include "audio/AsynchronousAudioFormatReader.h"
#include "audio/ProcessSingleton.h"

#include <algorithm>

namespace brio
{

namespace
{
    using AsynchronousReaderThreadSlot = ProcessSingleton<SharedAsynchronousAudioFormatReaderThread>;

    bool asynchronousReaderListContains (const std::vector<AsynchronousAudioFormatReader*>& list,
                                         const AsynchronousAudioFormatReader* reader)
    {
        return std::find (list.begin(), list.end(), reader) != list.end();
    }
} // namespace

SharedAsynchronousAudioFormatReaderThread* SharedAsynchronousAudioFormatReaderThread::getInstance()
{
    // Held over both the check and the creation, so that two first callers cannot each start a
    // thread.
    const juce::ScopedLock creation (AsynchronousReaderThreadSlot::creationLock());

    if (AsynchronousReaderThreadSlot::instance.load() == nullptr)
    {
        auto* created = new SharedAsynchronousAudioFormatReaderThread();
        AsynchronousReaderThreadSlot::instance.store (created);
        created->startThread (juce::Thread::Priority::high); // level 6 of 0..10
    }

    return AsynchronousReaderThreadSlot::instance.load();
}

SharedAsynchronousAudioFormatReaderThread*
SharedAsynchronousAudioFormatReaderThread::getInstanceWithoutCreating() noexcept
{
    return AsynchronousReaderThreadSlot::instance.load();
}

SharedAsynchronousAudioFormatReaderThread::SharedAsynchronousAudioFormatReaderThread()
    : juce::Thread ("AsynchronousAudioReader")
{
}

SharedAsynchronousAudioFormatReaderThread::~SharedAsynchronousAudioFormatReaderThread()
{
    signalThreadShouldExit();
    // The thread may be waiting on this event without a timeout, and would not see the exit
    // request until it is signalled.
    wakeUpEvent.signal();
    // Waits as long as it takes, and before `lock` is acquired: run needs that lock to finish its
    // pass.
    stopThread (-1);

    const juce::ScopedLock creation (AsynchronousReaderThreadSlot::creationLock());

    {
        const juce::ScopedLock sl (lock);

        // Readers that outlive the thread lose their jobs now, while the pool their buffers belong to
        // still exists.
        for (auto* reader : readers)
            if (!asynchronousReaderListContains (readersToRemove, reader))
                reader->detachFromThread();

        for (auto* reader : readersToAdd)
            reader->detachFromThread();
    }

    AsynchronousReaderThreadSlot::forget (this);
}

void SharedAsynchronousAudioFormatReaderThread::wakeUp()
{
    wakeUpEvent.signal();
}

SharedAsynchronousAudioFormatReaderThread*
SharedAsynchronousAudioFormatReaderThread::registerReader (AsynchronousAudioFormatReader* reader)
{
    // Stays held until the reader is queued, so the destructor cannot detach readers and clear the
    // instance in between. getInstance takes the same lock again, which JUCE's re-entrant lock
    // allows.
    const juce::ScopedLock creation (AsynchronousReaderThreadSlot::creationLock());
    auto* instance = getInstance();

    {
        const juce::ScopedLock sl (instance->lock);
        instance->readersToAdd.push_back (reader);

        const juce::ScopedLock jl (reader->jobLock);
        reader->thread = instance;
    }

    instance->wakeUp();
    return instance;
}

void SharedAsynchronousAudioFormatReaderThread::unregisterReader (AsynchronousAudioFormatReader* reader)
{
    const juce::ScopedLock creation (AsynchronousReaderThreadSlot::creationLock());
    auto* instance = AsynchronousReaderThreadSlot::instance.load();

    // Without a thread there is no list that could still hold the reader.
    if (instance == nullptr)
        return;

    {
        // Taking the lock waits for a step the thread is running for this reader.
        const juce::ScopedLock sl (instance->lock);

        // A reader still waiting to be added is not yet in `readers`. Otherwise it is listed for
        // removal, and run skips it from then on without touching the object.
        if (auto added = std::find (instance->readersToAdd.begin(), instance->readersToAdd.end(), reader);
            added != instance->readersToAdd.end())
            instance->readersToAdd.erase (added); // never served: nothing to skip later
        else
            instance->readersToRemove.push_back (reader);
    }

    instance->wakeUp();
}

void SharedAsynchronousAudioFormatReaderThread::run()
{
    while (!threadShouldExit())
    {
        {
            const juce::ScopedLock sl (lock);

            // Removals first: a new reader may have been made at the address of one just destroyed.
            for (auto* gone : readersToRemove)
                readers.erase (std::remove (readers.begin(), readers.end(), gone), readers.end());

            readersToRemove.clear();

            // The binary search needs `readers` ordered by the same std::less, so additions are
            // inserted in sorted place; a reader already listed is not added twice.
            for (auto* added : readersToAdd)
                if (!std::binary_search (readers.begin(), readers.end(), added,
                                         std::less<AsynchronousAudioFormatReader*>()))
                    insertSorted (readers, added);

            readersToAdd.clear();
        }

        bool completed = false;
        bool waiting = false;

        // Only this thread changes `readers`; the lock guards each step against the reader's destruction.
        for (auto* reader : readers)
        {
            if (threadShouldExit())
                return;

            // Taken anew for each reader, so other threads can register or unregister between two
            // steps.
            const juce::ScopedLock sl (lock);

            if (asynchronousReaderListContains (readersToRemove, reader))
                continue;

            // One chunk per pass keeps a reader with much work from holding up the others. Pending
            // jobs that made no progress call for a timed retry.
            if (reader->serveOneChunk())
                completed = true;
            else if (reader->hasPendingJobs())
                waiting = true;
        }

        bool listsChanged = false;

        {
            const juce::ScopedLock sl (lock);
            listsChanged = !readersToAdd.empty() || !readersToRemove.empty();
        }

        // After progress or a list change the next pass follows in about 1 ms. Otherwise the
        // thread waits for a signal, with a timeout only while some reader has jobs pending.
        if (completed || listsChanged)
            juce::Thread::sleep (1);
        else
            wakeUpEvent.wait (waiting ? kRetryMilliseconds : -1);
    }
}

} // namespace brio
