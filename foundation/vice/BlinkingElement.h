#pragma once

#include <atomic>

namespace vice
{

class Blinker;

/** Something that a blink clock switches on and off in step with every other element of that clock. An
    element is registered with at most one clock at a time; destroying it removes it from its clock. */
class BlinkingElement
{
public:
    /** An element registered with no clock. Any thread. */
    BlinkingElement() = default;

    /** Leaves its clock first when still registered. Any thread. */
    virtual ~BlinkingElement();

    BlinkingElement (const BlinkingElement&) = delete;
    BlinkingElement& operator= (const BlinkingElement&) = delete;

    /** Shows the given state; called by the clock at every phase change while registered, with the clock's
        lock held: it may leave its clock, but must not wait for a thread that registers with it.
        Message thread only. */
    virtual void blink (bool on) = 0;

    /** Leaves the clock it is registered with; nothing when it is registered with none. Any thread. */
    virtual void stopBlinking();

    /** The phase of its clock; false when it is registered with none. Any thread. */
    bool isOn() const noexcept;

    /** The clock it is registered with, or null. Any thread. */
    Blinker* getBlinker() const noexcept { return blinker.load(); }

private:
    friend class Blinker;
    std::atomic<Blinker*> blinker{nullptr};
};

} // namespace vice
