#pragma once

#include "foundation/core/Notification.h"

#include <juce_core/juce_core.h>

#include <type_traits>

namespace core
{

/** A notification bound to one listener method that receives only the owner. Notifying thread. */
template <typename Owner, typename Listener, auto method>
class NullaryNotification final : public Notification<Owner, Listener>
{
public:
    static_assert (std::is_invocable_v<decltype (method), Listener*, Owner*>,
                   "the method must take the owner pointer");

    /** Calls the method with the owner. Notifying thread. */
    void deliver (Owner* owner, Listener* listener) const override { (listener->*method) (owner); }

private:
    JUCE_LEAK_DETECTOR (NullaryNotification)
};

} // namespace core
