#pragma once

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>

namespace vice
{

/** Hands work from any thread to an object that lives on the message thread.

    Every message posted through any listener of the process goes into one queue, held by the static
    MessagePoster, and reaches the addressed listener's handleMessage later on the message thread, in the
    order the posts were made, also when posted on the message thread itself. A listener holds no
    registration: its destruction only withdraws the messages still addressed to it, which are then not
    delivered (their completion events are still signalled). */
class MessageListener
{
public:
    /** One posted operation: a type code that the listener class defines, two integer arguments and a
        payload record that the receiver deletes after use. Its memory comes from the installed message
        memory factory. */
    class Message : public juce::Message
    {
    public:
        /** All fields zero or null. Any thread. */
        Message() noexcept = default;

        /** Stores the event signalled right after the message has been handled; null removes it. Set it
            before posting; waiters use postMessageAndWait, which makes a late signal harmless. Any thread. */
        void setCompletionEvent (juce::WaitableEvent* event) noexcept { completionEvent = event; }

        /** True when a completion event is set. Any thread. */
        bool hasCompletionEvent() const noexcept { return completionEvent != nullptr; }

        /** Signals the completion event when one is set. Any thread. */
        void signalCompletion() const
        {
            if (completionEvent != nullptr)
                completionEvent->signal();
        }

        /** Memory from the installed message memory factory, else from the heap. Any thread. */
        static void* operator new (std::size_t size);

        /** Gives the memory back to where it came from. Any thread. */
        static void operator delete (void* block) noexcept;

        /** The operation code; a receiver ignores codes it does not know. */
        int32_t type = 0;

        /** The first integer argument. */
        int32_t firstArgument = 0;

        /** The second integer argument. */
        int32_t secondArgument = 0;

        /** The operation's other arguments; never freed by the message. */
        void* payload = nullptr;

    private:
        friend class MessageListener;
        juce::WaitableEvent* completionEvent = nullptr;
    };

    using MessagePtr = juce::ReferenceCountedObjectPtr<Message>;

    class MessagePoster;

    MessageListener() = default;

    /** Withdraws the messages still queued for this listener. The message thread. */
    virtual ~MessageListener();

    /** Called on the message thread once for every message posted to this listener. */
    virtual void handleMessage (const Message& message) = 0;

    /** Queues the message for this listener's handleMessage on the message thread; never delivers inside
        the call. A null message is ignored. Any thread. */
    void postMessage (MessagePtr message);

    /** On the message thread handles the message at once and answers true. On any other thread posts it
        and waits at most timeoutMs (negative: without limit) until it has been handled; true when it was.
        A wait that timed out leaves the message queued: it is still delivered, and its late completion
        touches nothing of the caller. Any thread. */
    bool postMessageAndWait (MessagePtr message, int timeoutMs);

private:
    JUCE_DECLARE_NON_COPYABLE (MessageListener)
};

/** The process's one queue of posted messages. Posts append to the pending queue under the lock and
    trigger one asynchronous update; the update swaps the two queues and delivers the batch without the
    lock, so a handler may post again (its messages go to the next batch). Both queues keep their capacity.
    Messages still queued at process exit are released without delivery. */
class MessageListener::MessagePoster : private juce::AsyncUpdater
{
public:
    /** The one poster, made during static initialisation. Any thread. */
    static MessagePoster& getInstance();

    /** Appends the entry to the pending queue and triggers a delivery batch unless one is pending. Any
        thread. */
    void post (MessagePtr message, MessageListener* listener);

    ~MessagePoster() override;

private:
    friend class MessageListener;

    struct Entry
    {
        MessagePtr message;
        MessageListener* listener = nullptr;
    };

    MessagePoster();

    void handleAsyncUpdate() override;
    void withdraw (const MessageListener* listener);
    void abandonWait (Message& message);

    juce::CriticalSection lock;
    juce::Array<Entry> queues[2];
    juce::Array<Entry>* delivering = &queues[0];
    juce::Array<Entry>* pending = &queues[1];
    bool batchInProgress = false;
    bool nextBatchWanted = false;

    JUCE_DECLARE_NON_COPYABLE (MessagePoster)
};

} // namespace vice
