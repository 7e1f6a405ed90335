/*
 * Adapts one stored bool to the comparison, choice, logic and text interfaces, all of which go
 * through the inherited read and write. The capability queries ignore their argument, because the
 * abilities belong to the type and not to a particular value.
 */
#include "foundation/lube/BoolType.h"

#include "foundation/lube/TokenStream.h"
#include "foundation/lube/ValueScanner.h"

namespace lube
{

const BoolType& BoolType::getInstance()
{
    // Initialisation of a local static runs exactly once, even when several threads make the first
    // call together.
    static const auto* const instance = new BoolType();
    return *instance;
}

bool BoolType::isComparable (const ValueData&) const
{
    return true;
}

bool BoolType::canCompare (const ValueData& a, const ValueData& b) const
{
    return carries (a) && carries (b);
}

int32_t BoolType::compare (const ValueData& a, const ValueData& b) const
{
    // False counts as 0 and true as 1, so false against true gives -1, true against false gives 1,
    // and equal values give 0.
    return static_cast<int32_t> (read (a)) - static_cast<int32_t> (read (b));
}

bool BoolType::isEnumerable (const ValueData&) const
{
    return true;
}

Index BoolType::getNumChoices (const ValueData&) const
{
    return Index (2);
}

Index BoolType::getChoiceIndex (const ValueData& data) const
{
    return Index (read (data) ? 1 : 0);
}

void BoolType::setChoiceIndex (ValueData& data, Index index) const
{
    write (data, index.getValue() != 0);
}

bool BoolType::isLogic (const ValueData&) const
{
    return true;
}

bool BoolType::getLogic (const ValueData& data) const
{
    return read (data);
}

void BoolType::setLogic (ValueData& data, bool state) const
{
    write (data, state);
}

bool BoolType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String BoolType::prettyPrint (const ValueData& data) const
{
    return toString (data);
}

bool BoolType::isSerializable (const ValueData&) const
{
    return true;
}

juce::String BoolType::toString (const ValueData& data) const
{
    return read (data) ? "true" : "false";
}

bool BoolType::parse (ValueData& data, TokenStream& tokens) const
{
    // The token id from this peek alone decides the value; the text filled in by nextToken is
    // discarded. On a mismatch data stays untouched.
    const auto next = tokens.lookAhead (1);
    if (next != ValueScanner::True && next != ValueScanner::False)
        return false;

    juce::String text;
    tokens.nextToken (text);
    write (data, next == ValueScanner::True);
    return true;
}

} // namespace lube
