#pragma once

#include <juce_core/juce_core.h>

#include <list>
#include <memory>

namespace rec
{

class AsynchronousOutputStream;

/** The "SharedAsynchronousOutputStreamThread": performs the queued requests of every asynchronous output
    stream, one request per stream and pass. Streams are registered by entry, so a stream built at the
    address of a destroyed one is a new registration. One instance per process. */
class SharedAsynchronousOutputStreamThread : public juce::Thread
{
public:
    /** The process-wide instance, created and started on first use under the creation lock. Any thread. */
    static SharedAsynchronousOutputStreamThread& getInstance();

    /** Stops and deletes the process-wide instance, if any, under the creation lock. Never while a stream
        exists. Any thread. */
    static void deleteInstance();

    /** Stops the thread, waiting for the pass in progress. Any thread. */
    ~SharedAsynchronousOutputStreamThread() override;

    /** Adds a stream; the answer is its registration, which the stream gives back to `unregisterStream`.
        Any thread. */
    std::shared_ptr<void> registerStream (AsynchronousOutputStream& stream);

    /** Marks the registration removed, waiting for a request of its stream that is being performed; the
        thread no longer touches the stream afterwards. Any thread. */
    void unregisterStream (const std::shared_ptr<void>& registration);

    /** The passes run so far (for tests). Any thread. */
    int getPassCount() const noexcept { return passes.load(); }

    void run() override;

private:
    struct Entry;

    SharedAsynchronousOutputStreamThread();

    juce::CriticalSection streamsLock;
    std::list<std::shared_ptr<Entry>> streams;
    juce::CriticalSection removedLock;
    juce::WaitableEvent wakeUp;
    std::atomic<int> passes{0};

    JUCE_DECLARE_NON_COPYABLE (SharedAsynchronousOutputStreamThread)
};

} // namespace rec
