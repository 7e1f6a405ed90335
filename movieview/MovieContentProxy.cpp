/*
 * Statuses gather in a locked queue that one async update empties, so several posted before it
 * runs are each told.
 */
#include "movieview/MovieContentProxy.h"

namespace maquillage
{

MovieContentProxy::MovieContentProxy (const juce::Array<MovieContentListener*>& toTell) : listeners (toTell)
{
}

MovieContentProxy::~MovieContentProxy()
{
    cancelPendingUpdate();
}

void MovieContentProxy::statusChanged (const juce::String& status)
{
    {
        const std::lock_guard guard (lock);
        pending.add (status);
    }
    triggerAsyncUpdate();
}

void MovieContentProxy::handleAsyncUpdate()
{
    juce::StringArray statuses;
    {
        const std::lock_guard guard (lock);
        statuses.swapWith (pending);
    }

    // From here only locals are used, so a listener may change the array or delete this proxy when
    // told.
    const auto toTell = listeners;

    for (const auto& status : statuses)
        for (auto* listener : toTell)
            listener->movieContentStatusChanged (status);
}

} // namespace maquillage
