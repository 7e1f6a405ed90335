#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Calls `call` with each listener of the list, from the last to the first. A listener may leave the list
    (or make others leave) during its call: after each call the index is lowered to the list's new size.
    The caller's thread. */
template <typename ListenerType, typename Call>
void callLastToFirst (const juce::Array<ListenerType*>& listeners, Call&& call)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        call (*listeners.getUnchecked (i));
        i = juce::jmin (i, listeners.size());
    }
}

} // namespace maquillage
