#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

namespace torvane_engine
{

/** The listeners of an engine object, told from the most recently added to the first; a listener that
    removes itself (or another) while it is told does not disturb the walk. Not locked: listeners are
    added and removed on the message thread while nothing tells them. */
template <typename Listener> class LastFirstListeners
{
public:
    /** Adds a listener once; null is ignored. */
    void add (Listener* listener)
    {
        if (listener != nullptr)
            listeners.addIfNotAlreadyThere (listener);
    }

    /** Removes a listener. */
    void remove (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    /** Calls call (listener) on each, last added first, re-reading the count after each call. */
    template <typename Call> void call (Call&& callOne)
    {
        for (int i = listeners.size(); --i >= 0;)
        {
            i = std::min (i, listeners.size() - 1);
            if (i < 0)
                break;
            callOne (*listeners.getUnchecked (i));
        }
    }

private:
    juce::Array<Listener*> listeners;
};

} // namespace torvane_engine
