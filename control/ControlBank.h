#pragma once

#include "control/Channel.h"
#include "control/ControlAddress.h"
#include "control/ControlCommand.h"
#include "control/ControlSlots.h"
#include "control/Controllable.h"
#include "foundation/core/BinaryNotification.h"
#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace control
{

/** What the modifier and register banks share: 15 slots in one address space, listed as the bank's
    controls, changed by commands, read by address, and every change told to the bank's listeners. The
    bank class gives its space, how its channel is read from an address and made into one, its owner name
    and the kind whose numbers are brought into 0 to 7. Channels outside 1 to 15 are refused.

    Commands and reads take no lock: they run on the thread that performs the command, and definitions are
    made at start-up. The listener list has a lock of its own, held around each notification: commands come
    from MIDI, OSC and the message thread while listeners come and go on the message thread, and a removal
    made on another thread waits for a notification in flight, so that a listener is never called once its
    removal returned. */
template <typename Bank, typename Listener, typename Tag, int32_t space, int32_t wrappedKind,
          void (Listener::*changed) (const Bank*, Channel<Tag>, const ControlValue&)>
class ControlBank : public Controllable,
                    public core::Notifier<Bank, Listener, core::Notification<Bank, Listener>>
{
public:
    /** The notification every listener receives when a slot changes. */
    using ChangeNotification =
        core::BinaryNotification<Bank, Listener, Channel<Tag>, const ControlValue&, changed>;

    /** Adds a listener under the list's lock. Any thread. */
    void addListener (Listener* listener, bool atFront = false)
    {
        const juce::ScopedLock held (listenerLock);
        Notifier::addListener (listener, atFront);
    }

    /** Removes a listener under the list's lock, after a notification in flight on another thread; one
        made during a notification on this thread takes effect after it (the notifier defers it). Any
        thread. */
    void removeListener (Listener* listener)
    {
        const juce::ScopedLock held (listenerLock);
        Notifier::removeListener (listener);
    }

    /** The number of defined slots. */
    int getNumControls() const override { return slots.getNumDefined(); }

    /** The description of the index-th defined slot in channel order (direction In and Out). */
    bool getControlInfo (int index, ControlInfo& info) const override
    {
        auto channel = slots.channelOfDefined (index);
        return slots.describe (channel, Bank::addressOf (channel), Bank::ownerName(), info);
    }

    /** Applies the command: there is no chain to walk. */
    bool performCommand (const ControlCommand& command, const Modifiers& modifiers) override
    {
        return applyCommand (command, modifiers);
    }

    /** Applies a command of the bank's space to its slot and tells every listener when the value changed
        (a value of the wrapped kind brought into 0 to 7 first). False for other spaces, channels outside
        1 to 15 and actions that change nothing. The caller's thread. */
    bool applyCommand (const ControlCommand& command, const Modifiers&) override
    {
        auto& address = command.getAddress();
        if (!ownsAddress (address))
            return false;

        auto channel = Bank::channelOf (address);
        if (!slots.apply (channel, command.getAction(), wrappedKind))
            return false;

        const juce::ScopedLock held (listenerLock);
        this->notify (static_cast<Bank*> (this),
                      ChangeNotification (Channel<Tag> (channel), slots.getValue (channel)));
        return true;
    }

    /** Null: the bank ends its chain. */
    Controllable* getNextControllable() const override { return nullptr; }

    /** The description of the defined slot of the address's channel; false for other spaces, undefined
        slots and channels outside 1 to 15. */
    bool getControlInfo (const ControlAddress& address, ControlInfo& info) const override
    {
        return ownsAddress (address) &&
               slots.describe (Bank::channelOf (address), address, Bank::ownerName(), info);
    }

    /** A copy of the value of the address's slot (no kind when undefined); false for other spaces and
        channels outside 1 to 15. */
    bool getValue (const ControlAddress& address, ControlValue& value) const override
    {
        if (!ownsAddress (address))
            return false;

        value = slots.getValue (Bank::channelOf (address));
        return true;
    }

protected:
    using Notifier = core::Notifier<Bank, Listener, core::Notification<Bank, Listener>>;

    ControlSlots slots;

    static bool ownsAddress (const ControlAddress& address) noexcept
    {
        return address.getSpace() == space && ControlSlots::isChannel (Bank::channelOf (address));
    }

private:
    // Re-entrant: a listener may add or remove listeners while it is told.
    juce::CriticalSection listenerLock;
};

} // namespace control
