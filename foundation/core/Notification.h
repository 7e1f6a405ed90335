#pragma once

#include <juce_core/juce_core.h>

namespace core
{

/** One notification of an owner to its listeners: built on the notifying function's stack and delivered
    by core::Notifier to each listener in turn. Used on the notifying thread only. */
template <typename Owner, typename Listener> class Notification
{
public:
    /** Destroys the notification. Notifying thread. */
    virtual ~Notification() = default;

    /** Calls the notification's listener method on one listener. Notifying thread. */
    virtual void deliver (Owner* owner, Listener* listener) const = 0;

private:
    JUCE_LEAK_DETECTOR (Notification)
};

} // namespace core
