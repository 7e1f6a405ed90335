#pragma once

#include "foundation/core/Notification.h"

#include <juce_core/juce_core.h>

#include <type_traits>

namespace core
{

/** A notification bound to one listener method that receives the owner and one argument. The argument is
    stored as declared: a value is copied in, a reference or pointer refers to the caller's object, which
    outlives the notification because both live on the notifying function's stack. Notifying thread. */
template <typename Owner, typename Listener, typename Arg, auto method>
class UnaryNotification final : public Notification<Owner, Listener>
{
public:
    static_assert (std::is_invocable_v<decltype (method), Listener*, Owner*, const Arg&>,
                   "the method must take the owner pointer and the argument");

    /** Stores the argument. Notifying thread. */
    explicit UnaryNotification (Arg argument) : arg (argument) {}

    /** Calls the method with the owner and the stored argument. Notifying thread. */
    void deliver (Owner* owner, Listener* listener) const override { (listener->*method) (owner, arg); }

private:
    Arg arg;

    JUCE_LEAK_DETECTOR (UnaryNotification)
};

} // namespace core
