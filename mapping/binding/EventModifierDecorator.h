#pragma once

#include "control/Event.h"
#include "control/EventPtr.h"
#include "control/ModifierMask.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace control
{

/** Stamps incoming events with the modifier conditions that hold when they arrive, so that one button
    drives one mapping normally and another while a modifier is on. A button's release is stamped as its
    press was, even when the modifiers changed in between. The controller kind says which events are
    presses and releases and how an event is stamped.

    Threads: decorate runs on the thread that delivers the events and neither locks nor allocates; the
    modifier setters run on the thread that reports modifier changes, setExcludedEvents and setEnabled on
    the message thread; the state they share is atomic. */
class EventModifierDecorator
{
public:
    /** Presses whose releases are remembered at once; a press beyond them forgets the oldest. */
    static constexpr int kMaxHeldPresses = 64;

    /** Excluded events at most; further ones are left out. */
    static constexpr int kMaxExcludedEvents = 256;

    /** Enabled, nothing excluded, no modifier on, no press held. Message thread. */
    EventModifierDecorator() noexcept;

    /** The owner may delete it as this class. Message thread. */
    virtual ~EventModifierDecorator();

    /** Stamps the event with the modifiers of its press (a release), or with those that hold now; true when
        it was stamped. The thread that delivers the events: no locks, no allocation. */
    bool decorate (Event& event) noexcept;

    /** Sets or clears the condition of a Logic modifier (1 to 10). Any thread, non-blocking. */
    void setLogicModifier (int index, bool on) noexcept;

    /** Sets the condition of another modifier (1 to 10). Any thread, non-blocking. */
    void setStateModifier (int index, int value) noexcept;

    /** The conditions that hold now. Any thread. */
    ModifierMask getCurrentModifiers() const noexcept { return ModifierMask (currentModifiers.load()); }

    /** The events never stamped: those of the mappings that drive the modifiers themselves. Message thread.
     */
    void setExcludedEvents (const std::vector<EventPtr>& events);

    /** While disabled events pass unchanged and no press is remembered. Message thread. */
    void setEnabled (bool on) noexcept { enabled.store (on); }
    bool isEnabled() const noexcept { return enabled.load(); }

    /** The number of presses whose release has not come yet. The thread that delivers the events. */
    int getHeldPressCount() const noexcept { return heldCount; }

protected:
    /** Whether the event takes part in press and release tracking. */
    virtual bool isPressOrRelease (const Event& event) const noexcept = 0;

    /** Whether the event is a press, and whether it is a release. */
    virtual bool isPress (const Event& event) const noexcept = 0;
    virtual bool isRelease (const Event& event) const noexcept = 0;

    /** Stamps the event with the conditions. */
    virtual void applyModifiers (Event& event, const ModifierMask& modifiers) const noexcept = 0;

private:
    struct HeldPress
    {
        int key = 0;
        uint32_t modifiers = 0;
    };

    bool isExcluded (int key) const noexcept;
    void changeModifiers (int index, bool logic, int value) noexcept;

    std::atomic<bool> enabled{true};
    std::atomic<uint32_t> currentModifiers{0};
    std::array<std::atomic<int>, kMaxExcludedEvents> excludedKeys{};
    std::atomic<int> excludedCount{0};
    std::array<HeldPress, kMaxHeldPresses> heldPresses{};
    int heldCount = 0;

    static_assert (std::atomic<uint32_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
};

} // namespace control
