#include "foundation/vice/MessageListener.h"

#include "foundation/vice/MessageMemoryFactory.h"

#include <utility>

namespace vice
{

void* MessageListener::Message::operator new (std::size_t size)
{
    return juce::MessageMemoryFactory::allocateMessage (size);
}

void MessageListener::Message::operator delete (void* block) noexcept
{
    juce::MessageMemoryFactory::releaseMessage (block);
}

MessageListener::~MessageListener()
{
    MessagePoster::getInstance().withdraw (this);
}

void MessageListener::postMessage (MessagePtr message)
{
    if (message != nullptr)
        MessagePoster::getInstance().post (std::move (message), this);
}

bool MessageListener::postMessageAndWait (MessagePtr message, int timeoutMs)
{
    if (message == nullptr)
        return false;

    // Waiting on the message thread would block the thread that has to deliver the message.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handleMessage (*message);
        return true;
    }

    juce::WaitableEvent handled;
    message->setCompletionEvent (&handled);
    postMessage (message);

    if (handled.wait (timeoutMs))
        return true;

    // The delivery signals under the poster's lock, so once the event is withdrawn under that lock the
    // message can no longer reach it; a signal that came in between still counts.
    MessagePoster::getInstance().abandonWait (*message);
    return handled.wait (0);
}

//==============================================================================
namespace message_poster_detail
{
    // Makes the poster during static initialisation, so posting works before the entry point runs.
    [[maybe_unused]] static MessageListener::MessagePoster& posterMadeAtStart =
        MessageListener::MessagePoster::getInstance();
} // namespace message_poster_detail

MessageListener::MessagePoster& MessageListener::MessagePoster::getInstance()
{
    static MessagePoster poster;
    return poster;
}

MessageListener::MessagePoster::MessagePoster()
{
    // The factory holder must outlive the messages this poster still holds at process exit: touching it
    // here constructs it first, so it is destroyed after the poster.
    juce::MessageMemoryFactory::getInstalled();
}

MessageListener::MessagePoster::~MessagePoster()
{
    cancelPendingUpdate();

    // Released without delivery: no handler runs, no event is signalled and no payload is freed.
    const juce::ScopedLock sl (lock);
    for (auto& queue : queues)
        queue.clear();
}

void MessageListener::MessagePoster::post (MessagePtr message, MessageListener* listener)
{
    {
        const juce::ScopedLock sl (lock);
        pending->add ({std::move (message), listener});
    }

    // Without a message manager the trigger would be lost anyway; the entry waits for a later post.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr && !isUpdatePending())
        triggerAsyncUpdate();
}

void MessageListener::MessagePoster::handleAsyncUpdate()
{
    juce::Array<Entry>* batch = nullptr;

    {
        const juce::ScopedLock sl (lock);

        // A handler that runs a nested message loop must not start a second batch over the one in
        // progress: the outer batch triggers the next one when it ends.
        if (batchInProgress)
        {
            nextBatchWanted = true;
            return;
        }

        batchInProgress = true;
        std::swap (pending, delivering);
        batch = delivering;
    }

    for (int i = 0;; ++i)
    {
        MessagePtr message;
        MessageListener* listener = nullptr;

        {
            // Read under the lock: a listener destroyed meanwhile has cleared its entries.
            const juce::ScopedLock sl (lock);

            if (i >= batch->size())
                break;

            const auto& entry = batch->getReference (i);
            message = entry.message;
            listener = entry.listener;
        }

        if (message == nullptr)
            continue;

        if (listener != nullptr)
            listener->handleMessage (*message);

        const juce::ScopedLock sl (lock);
        message->signalCompletion();
    }

    bool triggerNext = false;

    {
        const juce::ScopedLock sl (lock);

        for (int i = batch->size(); --i >= 0;)
            batch->getReference (i).message = nullptr;

        batch->clearQuick();
        batchInProgress = false;
        triggerNext = std::exchange (nextBatchWanted, false) && !pending->isEmpty();
    }

    if (triggerNext)
        triggerAsyncUpdate();
}

void MessageListener::MessagePoster::withdraw (const MessageListener* listener)
{
    const juce::ScopedLock sl (lock);

    for (auto& queue : queues)
        for (auto& entry : queue)
            if (entry.listener == listener)
                entry.listener = nullptr;
}

void MessageListener::MessagePoster::abandonWait (Message& message)
{
    const juce::ScopedLock sl (lock);
    message.setCompletionEvent (nullptr);
}

} // namespace vice
