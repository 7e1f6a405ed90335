#pragma once

#include "foundation/core/Notification.h"

#include <juce_core/juce_core.h>

#include <type_traits>

namespace core
{

/** A notification bound to one listener method that receives the owner and two arguments, stored as
    declared (see core::UnaryNotification). Notifying thread. */
template <typename Owner, typename Listener, typename Arg1, typename Arg2, auto method>
class BinaryNotification final : public Notification<Owner, Listener>
{
public:
    static_assert (std::is_invocable_v<decltype (method), Listener*, Owner*, const Arg1&, const Arg2&>,
                   "the method must take the owner pointer and both arguments");

    /** Stores the arguments. Notifying thread. */
    BinaryNotification (Arg1 argument1, Arg2 argument2) : arg1 (argument1), arg2 (argument2) {}

    /** Calls the method with the owner and both stored arguments. Notifying thread. */
    void deliver (Owner* owner, Listener* listener) const override
    {
        (listener->*method) (owner, arg1, arg2);
    }

private:
    Arg1 arg1;
    Arg2 arg2;

    JUCE_LEAK_DETECTOR (BinaryNotification)
};

} // namespace core
