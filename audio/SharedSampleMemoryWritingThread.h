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

    /** Queues the completion of a write, run after the current round with every lock of the worker
        released: on the writing thread, or on the message thread for a failed write. The writing thread,
        inside a step. */
    static void complete (std::shared_ptr<SampleMemoryReadWriter::PendingCompletion> completion);

    /** The thread ends; completions it still holds run on the destroying thread. */
    ~SharedSampleMemoryWritingThread() override;

private:
    friend class SharedWorkerThread<SampleMemoryReadWriter, SharedSampleMemoryWritingThread>;
    SharedSampleMemoryWritingThread() = default;

    void afterRound();

    // Touched only on the writing thread, and by the destructor once it has ended.
    std::vector<std::shared_ptr<SampleMemoryReadWriter::PendingCompletion>> completions;
};

} // namespace brio
