#include "audio/SharedSampleMemoryWritingThread.h"

namespace brio
{

SharedSampleMemoryWritingThread::~SharedSampleMemoryWritingThread()
{
    stopWorking();

    for (auto& completion : std::exchange (completions, {}))
        runCompletion (*completion);
}

void SharedSampleMemoryWritingThread::complete (
    std::shared_ptr<SampleMemoryReadWriter::PendingCompletion> completion)
{
    if (auto* worker = getInstanceWithoutCreating())
        worker->completions.push_back (std::move (completion));
}

void SharedSampleMemoryWritingThread::runCompletion (SampleMemoryReadWriter::PendingCompletion& completion)
{
    // The reader clears the hand-off under its lock when it goes first.
    const juce::ScopedLock sl (completion.lock);

    if (auto* reader = std::exchange (completion.reader, nullptr))
        reader->finishWrite();

    completion.done.signal();
}

void SharedSampleMemoryWritingThread::afterRound()
{
    auto pending = std::exchange (completions, {});

    for (auto& completion : pending)
    {
        if (!completion->onMessageThread)
        {
            runCompletion (*completion);
            continue;
        }

        // The message may arrive after this thread is gone: it holds the hand-off, never the thread.
        juce::MessageManager::callAsync ([completion] { runCompletion (*completion); });

        // The reader's destructor signals too, so a reader deleted on the message thread never waits.
        while (!completion->done.wait (50))
            if (threadShouldExit())
                return;
    }
}

} // namespace brio
