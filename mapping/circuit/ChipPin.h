#pragma once

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/NullaryNotification.h"
#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace mapping
{

class Chip;
class ChipPin;

/** Watches a pin for traversals. Pins neither own nor delete their listeners: a listener removes itself
    before it goes. */
class ChipPinListener
{
public:
    /** The pin is traversing: its value is stored, nothing is delivered or processed yet. The propagating
        thread. */
    virtual void pinTraversed (const ChipPin* pin) = 0;

protected:
    ~ChipPinListener() = default;
};

/** One value of a circuit, an input or an output of its chip. An output keeps its targets (plain pointers)
    and hands its value to each of them when it traverses; an input that traverses runs its chip's process.
    Targets are served in the order in which the pins were created, which follows the circuit document's
    objects, whatever the order of connecting.

    Threads: a circuit runs on the thread that pushes a value into it ("the propagating thread"). Pins take
    no lock and allocate nothing while they propagate; the owner of a circuit lets one thread in at a time,
    and changes connections and listeners only from that thread. */
class ChipPin : public core::RefCounted
{
public:
    /** What a pin is to its chip. */
    enum Kind : int32_t
    {
        unbound = 0,
        input = 1,
        output = 2
    };

    /** Traversals nested deeper than this on one thread are dropped: a cycle of chips that set their
        outputs synchronously stops here instead of overflowing the stack. No circuit comes near it. */
    static constexpr int kMaxTraversalDepth = 1000;

    /** Traversals past this many in one push (counted from the outermost traversal on the pushing thread)
        are dropped: a cycle that fans out stays shallow yet doubles at every turn, and ends here. No
        circuit comes near it. */
    static constexpr int kMaxTraversalsPerPush = 100000;

    /** The traversals counted in the calling thread's current push, or its last one when none runs. Any
        thread (its own count). */
    static int getTraversalsOfPush() noexcept;

    /** An unbound, enabled pin of the chip, without connections or listeners. Any thread. */
    explicit ChipPin (Chip* ownerChip);

    ~ChipPin() override;

    /** Whether the target is of a class this pin may feed; never for null. Any thread. */
    virtual bool canConnect (const ChipPin* target) const = 0;

    /** Takes over the value of a traversing source and traverses; false, with nothing changed, for a source
        of a class this pin does not accept. The propagating thread. */
    virtual bool receive (const ChipPin* source) = 0;

    /** Reads the value from its text form and traverses when asked; false, with the value kept and no
        traversal, for a text the pin refuses. The propagating thread. */
    virtual bool setValueText (const juce::String& text, bool propagate) = 0;

    /** Writes the value's text form into the argument; false, the argument untouched, for pins without one.
        The propagating thread. */
    virtual bool getValueText (juce::String& text) const = 0;

    /** The text a chip gives this pin at registration. Any thread. */
    virtual juce::String getDefaultValueText() const = 0;

    /** Makes the pin an input; used by the chip's registration. Circuit's building thread. */
    void markAsInput() noexcept { kind = input; }

    /** Makes the pin an output; used by the chip's registration. Circuit's building thread. */
    void markAsOutput() noexcept { kind = output; }

    /** Unbound, input or output. Any thread. */
    Kind getKind() const noexcept { return kind; }

    /** The chip given at construction (may be null for a pin of no chip). Any thread. */
    Chip* getOwner() const noexcept { return owner; }

    /** A disabled pin stores values but stops every traversal silently. The propagating thread. */
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    /** Whether traversals pass. The propagating thread. */
    bool isEnabled() const noexcept { return enabled; }

    /** Records the target on this pin; false for null, a class this pin does not feed, or a target already
        connected. The target is not told. The propagating thread. */
    bool connect (ChipPin* target);

    /** Removes the target; false when it was not connected. Safe during a delivery. The propagating
        thread. */
    bool disconnect (ChipPin* target);

    /** Whether the target is connected to this pin. The propagating thread. */
    bool isConnectedTo (const ChipPin* target) const noexcept;

    /** The number of targets. The propagating thread. */
    int getNumConnections() const noexcept { return static_cast<int> (connections.size()); }

    /** Tells the listeners, then delivers to the targets (output) or runs the chip (input); nothing at all
        when disabled. Returns when everything downstream has run. The propagating thread; no lock, no
        allocation unless a listener changes the listeners. */
    void traverse();

    /** Adds a listener at the back, once; during a traversal of this pin it joins when that ends. The
        propagating thread. */
    void addListener (ChipPinListener* listener) { listeners.addListener (listener, false); }

    /** Removes a listener; during a traversal of this pin it is skipped at once and removed when that
        ends. The propagating thread. */
    void removeListener (ChipPinListener* listener) { listeners.removeListener (listener); }

    /** The pin's place in the process-wide order of creation: a later pin has a greater number. Any
        thread. */
    uint64_t getCreationNumber() const noexcept { return creationNumber; }

protected:
    /** The other pin as the accepted class, or null when it is not one. A pin of this pin's own class
        is recognised without a walk of the class hierarchy: that is the common case of a connection. */
    template <typename Accepted> const Accepted* asAccepted (const ChipPin* other) const
    {
        if (other != nullptr && typeid (*other) == typeid (*this))
            return static_cast<const Accepted*> (other);
        return dynamic_cast<const Accepted*> (other);
    }

private:
    // A target and its creation number, kept so that the order never needs the target itself.
    struct Connection
    {
        uint64_t creationNumber;
        ChipPin* target;
    };

    using Listeners = core::Notifier<ChipPin, ChipPinListener, core::Notification<ChipPin, ChipPinListener>>;
    using Traversed = core::NullaryNotification<ChipPin, ChipPinListener, &ChipPinListener::pinTraversed>;

    Kind kind = unbound;
    Chip* const owner;
    bool enabled = true;
    std::vector<Connection> connections; // ascending creation numbers
    Listeners listeners;
    const uint64_t creationNumber;

    void deliver();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChipPin)
};

} // namespace mapping
