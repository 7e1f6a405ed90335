/*
 * Builds, compares, prints and reads the states of controls. Printing and parsing share one text
 * form: address, " == ", value or "%", and an optional condition after " * ". Parsing takes the
 * address and value from the token stream but the condition from the text itself. Constructors and
 * the destructor also maintain a process-wide count of living states, whose relaxed atomics
 * suffice because no other data is ordered by it.
 */
#include "control/ControlState.h"

#include "control/ControlScanner.h"

namespace control
{

std::atomic<int> ControlState::instanceCount{0};

ControlState::ControlState() noexcept
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

// Does not count the state itself: the constructor it delegates to already does, and a second
// increment would never be balanced by the destructor.
ControlState::ControlState (const ControlAddress& stateAddress, const ControlValue& stateValue)
    : ControlState (stateAddress, stateValue, false)
{
}

ControlState::ControlState (const ControlAddress& stateAddress, const ControlValue& stateValue,
                            bool isAnyValue)
    : address (stateAddress), value (stateValue), anyValue (isAnyValue)
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

ControlState::ControlState (const ControlState& other)
    : address (other.address), value (other.value), modifiers (other.modifiers), anyValue (other.anyValue),
      flags (other.flags)
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

// The moved-from state still counts as alive until it is destroyed, so a move adds one just as a
// copy does.
ControlState::ControlState (ControlState&& other) noexcept
    : address (other.address), value (std::move (other.value)), modifiers (other.modifiers),
      anyValue (other.anyValue), flags (other.flags)
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

// Assignment creates and destroys no state, so the defaults suffice and the count stays as it is.
ControlState& ControlState::operator= (const ControlState& other) = default;
ControlState& ControlState::operator= (ControlState&& other) noexcept = default;

ControlState::~ControlState()
{
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

ControlState& ControlState::setFlags (int32_t newFlags) noexcept
{
    // Replaces all flags; bits set earlier are not merged in.
    flags = newFlags;
    return *this;
}

bool ControlState::operator== (const ControlState& other) const
{
    return address == other.address && value == other.value && modifiers.bits() == other.modifiers.bits();
}

bool ControlState::operator<(const ControlState& other) const
{
    if (address != other.address)
        return address < other.address;
    // Values are compared in both directions using only their less-than; the masks decide when
    // neither value is below the other.
    if (value < other.value)
        return true;
    if (other.value < value)
        return false;
    return modifiers.bits() < other.modifiers.bits();
}

juce::String ControlState::patternText (bool withModifiers) const
{
    auto text = address.toString() + (value.isString() ? " == " : " == %");
    return withModifiers && !modifiers.isEmpty() ? text + " * " + modifiers.toString() : text;
}

juce::String ControlState::toString() const
{
    if (anyValue)
        return patternText (true);

    auto text = address.toString() + " == " + value.toString();
    return modifiers.isEmpty() ? text : text + " * " + modifiers.toString();
}

juce::String ControlState::toPatternString() const
{
    return patternText (true);
}

bool ControlState::parse (const juce::String& text)
{
    // A pattern's "%" reads as the Real 0.
    bool pattern = text.contains (" == %");
    // The point matters: "0." scans as a real number, whereas a plain "0" would be an integer
    // token.
    auto readable = pattern ? text.replace (" == %", " == 0.", true) : text;

    // Reading goes into a copy, so a failure halfway leaves this state unchanged, and the flags
    // carry over on success.
    ControlState result (*this);
    bool complete =
        readControlText (readable,
                         [&result] (lube::TokenStream& tokens)
                         {
                             // Each step consumes tokens, so the order is that of the text, and
                             // the first failure stops the reading. Nothing after the value is
                             // read here.
                             return result.address.parse (tokens) &&
                                    ControlScanner::accept (tokens, ControlScanner::Token::equals) &&
                                    result.value.parse (tokens);
                         });
    if (!complete)
        return false;

    // The condition follows the last " * "; a text without one has none.
    result.anyValue = pattern;
    // The copy still holds the previous condition, which must not survive into the new state.
    result.modifiers.clear();
    // The offset of 3 skips the separator itself, a blank, the star and a blank, leaving only the
    // mask text.
    auto star = readable.lastIndexOfIgnoreCase (" * ");
    result.modifiers.fromString (star >= 0 ? readable.substring (star + 3) : readable);

    *this = std::move (result);
    return true;
}

} // namespace control
