#include "audio/SharedSampleMemoryWritingThread.h"

namespace brio
{

void SharedSampleMemoryWritingThread::completeOnMessageThread (
    std::shared_ptr<SampleMemoryReadWriter::FailedWrite> failed)
{
    if (auto* worker = getInstanceWithoutCreating())
        worker->failedWrites.push_back (std::move (failed));
}

void SharedSampleMemoryWritingThread::afterRound()
{
    auto pending = std::move (failedWrites);
    failedWrites.clear();

    for (auto& failed : pending)
    {
        // The message may arrive after this thread is gone: it holds the hand-off, never the thread.
        juce::MessageManager::callAsync (
            [failed]
            {
                const juce::ScopedLock sl (failed->lock);

                if (auto* reader = std::exchange (failed->reader, nullptr))
                    reader->finishWrite();

                failed->done.signal();
            });

        // The reader's destructor signals too, so a reader deleted on the message thread never waits.
        while (!failed->done.wait (50))
            if (threadShouldExit())
                return;
    }
}

} // namespace brio
