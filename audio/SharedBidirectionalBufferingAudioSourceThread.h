#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace brio
{

class BidirectionalBufferingAudioSource;

/** The one thread that fills the windows of every buffering source in turn, one chunk per source and
    pass. Its request lock guards only the client list and is never held while a source is read, so
    adding or removing one source never waits for another source's read. */
class SharedBidirectionalBufferingAudioSourceThread : public juce::DeletedAtShutdown, public juce::Thread
{
public:
    /** The process-wide thread, created and started on first use. Not on the audio thread. */
    static SharedBidirectionalBufferingAudioSourceThread& getInstance();

    /** The process-wide thread when it exists, else null. Any thread; no lock, no allocation. */
    static SharedBidirectionalBufferingAudioSourceThread* getInstanceWithoutCreating() noexcept;

    /** Stops the thread, waiting for the pass under way, and forgets the process-wide instance. Message
        thread, at shut-down. */
    ~SharedBidirectionalBufferingAudioSourceThread() override;

    /** Starts filling the source's window from the next pass on. Not on the audio thread. */
    void addSource (BidirectionalBufferingAudioSource& source);

    /** Stops filling the source; once it returns the thread never touches the source again. Waits only
        for a fill step of this source in progress. Not on the audio thread. */
    void removeSource (BidirectionalBufferingAudioSource& source);

    /** Wakes the thread for another pass. Any thread, the audio thread included. */
    void notify() noexcept;

    /** Signals given to the thread so far (requests made while one is pending signal nothing). Any
        thread; for tests. */
    juce::int64 getSignalCount() const noexcept { return signalCount.load (std::memory_order_relaxed); }

    /** The fill loop. The thread's own. */
    void run() override;

private:
    SharedBidirectionalBufferingAudioSourceThread();

    BidirectionalBufferingAudioSource*
    lockNextClientAfter (const BidirectionalBufferingAudioSource* previous);

    std::vector<BidirectionalBufferingAudioSource*> clients; // sorted by address, no duplicates
    juce::CriticalSection requestLock;
    juce::WaitableEvent workEvent;
    std::atomic<bool> wakeAsked{false};
    std::atomic<juce::int64> signalCount{0};

    static std::atomic<SharedBidirectionalBufferingAudioSourceThread*> instance;
};

} // namespace brio
