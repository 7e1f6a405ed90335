#include "audio/SharedSampleMemoryWritingThread.h"

namespace brio
{

SharedSampleMemoryWritingThread::~SharedSampleMemoryWritingThread()
{
    stopWorking();

    for (auto& completion : std::exchange (completions, {}))
        completion->run();
}

void SharedSampleMemoryWritingThread::complete (
    std::shared_ptr<SampleMemoryReadWriter::PendingCompletion> completion)
{
    if (auto* worker = getInstanceWithoutCreating())
        worker->completions.push_back (std::move (completion));
}

void SharedSampleMemoryWritingThread::afterRound()
{
    auto pending = std::exchange (completions, {});

    for (auto& completion : pending)
    {
        if (!completion->onMessageThread)
        {
            completion->run();
            continue;
        }

        // The message may arrive after this thread is gone: it holds the hand-off, never the thread.
        juce::MessageManager::callAsync ([completion] { completion->run(); });

        // The reader's destructor signals too, so a reader deleted on the message thread never waits.
        while (!completion->done.wait (50))
            if (threadShouldExit())
                return;
    }
}

} // namespace brio
