#pragma once

#include "audio/SampleMemoryReadWriter.h"
#include "audio/SharedWorkerThread.h"

#include <memory>
#include <vector>

namespace brio
{

/** The one thread, "SharedSampleMemoryWritingThread", that writes every pending sample memory a chunk at a
    time. Register with add and unregister with remove (see SharedWorkerThread); it runs at level 4, which
    maps onto juce::Thread::Priority::low. */
class SharedSampleMemoryWritingThread
    : public SharedWorkerThread<SampleMemoryReadWriter, SharedSampleMemoryWritingThread>
{
public:
    static constexpr const char* threadName = "SharedSampleMemoryWritingThread";
    static constexpr int priorityLevel = 4;

    /** One writing step of an item. The writing thread. */
    static bool step (SampleMemoryReadWriter& item) { return item.writeNextChunk(); }

    /** Queues the completion of a failed write, run on the message thread after the current round, with
        the worker's lock released. The writing thread, inside a step. */
    static void completeOnMessageThread (std::shared_ptr<SampleMemoryReadWriter::FailedWrite> failed);

    /** The thread ends before the failed writes it still holds go. */
    ~SharedSampleMemoryWritingThread() override { stopWorking(); }

private:
    friend class SharedWorkerThread<SampleMemoryReadWriter, SharedSampleMemoryWritingThread>;
    SharedSampleMemoryWritingThread() = default;

    void afterRound();

    // Touched only on the writing thread.
    std::vector<std::shared_ptr<SampleMemoryReadWriter::FailedWrite>> failedWrites;
};

} // namespace brio
