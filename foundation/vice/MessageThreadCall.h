#pragma once

#include <juce_events/juce_events.h>

namespace vice
{

/** Runs the body on JUCE's message thread and returns once it ran: at once when the caller is that thread,
    holds its lock (a plug-in wrapper's call from the host's thread does) or there is no message manager;
    else through the message queue, waiting. Waiting while holding the lock would never end. Any thread but
    the audio thread. */
template <typename Body> void runOnMessageThread (Body& body)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread() ||
        manager->currentThreadHasLockedMessageManager())
    {
        body();
        return;
    }
    manager->callFunctionOnMessageThread (
        [] (void* data) -> void*
        {
            (*static_cast<Body*> (data))();
            return nullptr;
        },
        &body);
}

} // namespace vice
