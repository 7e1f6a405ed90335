/*
 * Runs one low-priority thread that calls performOne() once per registered stream in each pass.
 * Registering hands the stream a shared entry; giving it back only marks the entry, which the
 * thread drops from the list at the end of a pass. List and marks have separate locks, and where
 * both are held the list's is taken first.
 */
#include "audio/SharedAsynchronousOutputStreamThread.h"

#include "audio/AsynchronousOutputStream.h"
#include "audio/ProcessSingleton.h"

namespace rec
{

struct SharedAsynchronousOutputStreamThread::Entry
{
    AsynchronousOutputStream* stream = nullptr;
    bool removed = false; // guarded by removedLock
};

namespace
{
    using Slot = brio::ProcessSingleton<SharedAsynchronousOutputStreamThread>;
} // namespace

SharedAsynchronousOutputStreamThread& SharedAsynchronousOutputStreamThread::getInstance()
{
    if (auto* existing = Slot::instance.load())
        return *existing;

    const juce::ScopedLock sl (Slot::creationLock());

    if (Slot::instance.load() == nullptr)
    {
        auto* created = new SharedAsynchronousOutputStreamThread();
        created->startThread (juce::Thread::Priority::low);
        Slot::instance.store (created);
    }

    return *Slot::instance.load();
}

void SharedAsynchronousOutputStreamThread::deleteInstance()
{
    const juce::ScopedLock sl (Slot::creationLock());
    delete Slot::instance.load();
}

SharedAsynchronousOutputStreamThread::SharedAsynchronousOutputStreamThread()
    : juce::Thread ("SharedAsynchronousOutputStreamThread")
{
}

SharedAsynchronousOutputStreamThread::~SharedAsynchronousOutputStreamThread()
{
    signalThreadShouldExit();
    wakeUp.signal();
    waitForThreadToExit (-1);
    Slot::forget (this);
}

std::shared_ptr<void> SharedAsynchronousOutputStreamThread::registerStream (AsynchronousOutputStream& stream)
{
    auto entry = std::make_shared<Entry>();
    entry->stream = &stream;

    const juce::ScopedLock sl (streamsLock);
    streams.push_back (entry);
    return entry;
}

void SharedAsynchronousOutputStreamThread::unregisterStream (const std::shared_ptr<void>& registration)
{
    if (registration == nullptr)
        return;

    // One lock serves all entries, so this waits for whichever stream's request is running. After
    // that the thread sees the mark and skips the stream.
    const juce::ScopedLock sl (removedLock);
    static_cast<Entry*> (registration.get())->removed = true;
}

void SharedAsynchronousOutputStreamThread::run()
{
    while (!threadShouldExit())
    {
        // The copy shares ownership of the entries, so streams can register during a slow request
        // without disturbing the loop.
        std::vector<std::shared_ptr<Entry>> pass;
        {
            const juce::ScopedLock sl (streamsLock);
            pass.assign (streams.begin(), streams.end());
        }

        // performOne() stands first in the || below, so a stream is still served after an earlier
        // one did work.
        bool performed = false;

        for (auto& entry : pass)
        {
            const juce::ScopedLock sl (removedLock);

            if (!entry->removed)
                performed = entry->stream->performOne() || performed;
        }

        {
            const juce::ScopedLock sl (streamsLock);
            const juce::ScopedLock rl (removedLock);
            streams.remove_if ([] (const std::shared_ptr<Entry>& e) { return e->removed; });
        }

        ++passes;

        // Only the destructor signals this event, so an idle thread looks again after 500 ms.
        if (!performed)
            wakeUp.wait (500);
    }
}

} // namespace rec
