#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** Calls f on every listener of the list, from the last to the first, limiting the index to the list's
    current size before each call: a listener may remove listeners while it is told. The list's thread. */
template <typename ListenerType, typename Function>
void callListenersLastToFirst (juce::Array<ListenerType*>& listeners, Function&& f)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i >= listeners.size())
            i = listeners.size() - 1;
        if (i < 0)
            break;
        if (auto* listener = listeners[i])
            f (*listener);
    }
}

} // namespace torvane_engine
