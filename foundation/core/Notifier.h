#pragma once

#include "foundation/core/Notification.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>

namespace core
{

/** The listener list of one owner. It stores listener pointers without owning them; a listener removes
    itself before it is destroyed. Delivery is synchronous on the notifying thread and stays correct when
    listeners add or remove listeners (themselves included) or notify again from inside a callback: such
    changes take effect when the outermost notification ends. No lock: one thread at a time per notifier. */
template <typename Owner, typename Listener, typename NotificationBase = Notification<Owner, Listener>>
class Notifier
{
public:
    /** An idle notifier with no listeners. Any thread. */
    Notifier() = default;

    /** A copy starts with no listeners: listeners register with one particular owner. Owner's thread. */
    Notifier (const Notifier&) {}

    /** Keeps this notifier's own listeners. Owner's thread. */
    Notifier& operator= (const Notifier&) { return *this; }

    /** Frees the lists and tells nobody. Never during one of this notifier's notifications. */
    virtual ~Notifier() = default;

    /** Registers a listener, at the front or the back; a listener already present is not added again.
        During a notification the addition waits until the outermost one ends. Owner's thread. */
    void addListener (Listener* listener, bool atFront = false)
    {
        if (depth > 0)
        {
            if (!pendingAdditions.contains (listener))
            {
                if (atFront)
                    pendingAdditions.insert (0, listener);
                else
                    pendingAdditions.add (listener);
            }
            return;
        }

        if (!listeners.contains (listener))
        {
            if (atFront)
                listeners.insert (0, listener);
            else
                listeners.add (listener);
        }

        listenerAdded (listener);
    }

    /** Unregisters a listener. During a notification it hears nothing more at once and is erased when the
        outermost notification ends; a pending addition of it is cancelled. Owner's thread. */
    void removeListener (Listener* listener)
    {
        if (depth > 0)
        {
            // A listener that asks to leave is often destroyed right after: never add it later.
            pendingAdditions.removeAllInstancesOf (listener);
            pendingRemovals.addIfNotAlreadyThere (listener);
            return;
        }

        listeners.removeFirstMatchingValue (listener);
        listenerRemoved (listener);
    }

    /** Delivers the notification to every listener in list order. Allocates nothing unless listeners
        change the list. Owner's thread. */
    void notify (Owner* owner, const NotificationBase& notification)
    {
        ++depth;

        // By index, with the length read again after each delivery: the list itself never changes while a
        // notification runs, but a nested notification may have run inside a callback.
        for (int i = 0; i < listeners.size(); ++i)
        {
            auto* listener = listeners.getUnchecked (i);

            if (listener != nullptr && !pendingRemovals.contains (listener))
                notification.deliver (owner, listener);
        }

        if (--depth > 0)
            return;

        applyPendingChanges();
    }

    /** The number of registered listeners (pending changes not counted). Owner's thread. */
    int getNumListeners() const noexcept { return listeners.size(); }

    /** True when the listener is registered (pending changes not counted). Owner's thread. */
    bool hasListener (const Listener* listener) const
    {
        return listeners.contains (const_cast<Listener*> (listener));
    }

    /** The registered listener at a position, or null. Owner's thread. */
    Listener* getListener (int index) const noexcept { return listeners[index]; }

protected:
    /** Hook called after a listener was registered, also when it already was. Owner's thread. */
    virtual void listenerAdded (Listener*) {}

    /** Hook called after a listener was unregistered, also when it never was. Owner's thread. */
    virtual void listenerRemoved (Listener*) {}

private:
    int32_t depth = 0;
    juce::Array<Listener*> listeners;
    juce::Array<Listener*> pendingAdditions;
    juce::Array<Listener*> pendingRemovals;

    void applyPendingChanges()
    {
        if (pendingRemovals.isEmpty() && pendingAdditions.isEmpty())
            return;

        // Taken out first, so that a hook that changes listeners or notifies again starts from empty lists.
        auto removals = std::move (pendingRemovals);
        auto additions = std::move (pendingAdditions);
        pendingRemovals.clear();
        pendingAdditions.clear();

        for (auto* listener : removals)
            removeListener (listener);

        for (auto* listener : additions)
            addListener (listener, false);
    }

    JUCE_LEAK_DETECTOR (Notifier)
};

} // namespace core
