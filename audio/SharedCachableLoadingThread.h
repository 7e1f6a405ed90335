#pragma once

#include "audio/Cachable.h"
#include "audio/SharedWorkerThread.h"

namespace brio
{

/** The one thread, "SharedCachableLoadingThread", that loads every registered Cachable a chunk at a time.
    Register with add and unregister with remove (see SharedWorkerThread). */
class SharedCachableLoadingThread : public SharedWorkerThread<Cachable, SharedCachableLoadingThread>
{
public:
    static constexpr const char* threadName = "SharedCachableLoadingThread";
    static constexpr int priorityLevel = 4;

    /** One loading step of an item. The loading thread. */
    static bool step (Cachable& item) { return item.loadNextChunk(); }

    /** The thread ends before this part of the worker goes (see SharedWorkerThread::stopWorking). */
    ~SharedCachableLoadingThread() override { stopWorking(); }

private:
    friend class SharedWorkerThread<Cachable, SharedCachableLoadingThread>;
    SharedCachableLoadingThread() = default;
};

} // namespace brio
