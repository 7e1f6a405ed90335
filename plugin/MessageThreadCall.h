#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs the call on JUCE's message thread and returns once it ran: at once when the caller is that thread
    (or holds its lock, or there is no message manager), else through the message queue. Inside a host
    JUCE's message thread is not the host's: what must run there is sent there. Any thread but the audio
    thread. */
inline void runOnMessageThread (const std::function<void()>& call)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread() ||
        manager->currentThreadHasLockedMessageManager())
    {
        call();
        return;
    }
    manager->callFunctionOnMessageThread (
        [] (void* argument) -> void*
        {
            (*static_cast<const std::function<void()>*> (argument))();
            return nullptr;
        },
        const_cast<std::function<void()>*> (&call));
}
