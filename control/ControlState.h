#pragma once

#include "control/ControlAddress.h"
#include "control/ControlValue.h"
#include "control/ModifierMask.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace control
{

/** What comes out of the control registry: the value of the control at an address, and the modifier
    condition under which it holds. A plain record, copied into queues and messages; every operation may
    run on any thread on its own copy. */
class ControlState
{
public:
    /** The flag of a state sent again as part of a refresh of all states. */
    static constexpr int32_t refreshFlag = 1;

    /** An invalid address, no value, no condition, flags 0. Any thread. */
    ControlState() noexcept;

    /** The value of the control at the address. Any thread. */
    ControlState (const ControlAddress& address, const ControlValue& value);

    /** As above; anyValue makes the state stand for every value of the control (a pattern). */
    ControlState (const ControlAddress& address, const ControlValue& value, bool anyValue);

    /** Copies all five fields; the copy owns its own value text. Any thread. */
    ControlState (const ControlState& other);
    ControlState (ControlState&& other) noexcept;
    ControlState& operator= (const ControlState& other);
    ControlState& operator= (ControlState&& other) noexcept;
    ~ControlState();

    // Field accessors. Any thread, on the caller's own copy.
    const ControlAddress& getAddress() const noexcept { return address; }
    void setAddress (const ControlAddress& newAddress) noexcept { address = newAddress; }
    const ControlValue& getValue() const noexcept { return value; }
    void setValue (const ControlValue& newValue) { value = newValue; }
    const ModifierMask& getModifiers() const noexcept { return modifiers; }
    void setModifiers (const ModifierMask& newModifiers) noexcept { modifiers = newModifiers; }
    bool isAnyValue() const noexcept { return anyValue; }
    void setAnyValue (bool shouldStandForAnyValue) noexcept { anyValue = shouldStandForAnyValue; }
    int32_t getFlags() const noexcept { return flags; }

    /** Sets the flags (refreshFlag for a refresh); returns the state. Any thread. */
    ControlState& setFlags (int32_t newFlags) noexcept;

    /** Equal addresses, values and modifier masks; anyValue and the flags take no part. Any thread. */
    bool operator== (const ControlState& other) const;
    bool operator!= (const ControlState& other) const { return !operator== (other); }

    /** By address, then value, then the modifier mask as an unsigned number. Any thread. */
    bool operator<(const ControlState& other) const;

    /** The address, " == " and the value ("%" for a pattern), then " * " and the mask when it has a
        condition. Any thread. */
    juce::String toString() const;

    /** The pattern form whatever anyValue says: " == %" in place of the value (" == " alone for a String
        value), then " * " and the mask when it has a condition. Any thread. */
    juce::String toPatternString() const;

    /** Reads a state text, a "%" value making a pattern; false, with the state unchanged, when it holds
        no state. The flags are kept. Any thread. */
    bool parse (const juce::String& text);

    /** The number of states alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    ControlAddress address;
    ControlValue value;
    ModifierMask modifiers;
    bool anyValue = false;
    int32_t flags = 0;

    static std::atomic<int> instanceCount;

    juce::String patternText (bool withModifiers) const;
};

} // namespace control
