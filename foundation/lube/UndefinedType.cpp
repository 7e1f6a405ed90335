/*
 * Implements the type of an empty value, where copying and releasing both come down to clearing
 * the data.
 */
#include "foundation/lube/UndefinedType.h"

namespace lube
{

const UndefinedType& UndefinedType::getInstance()
{
    static const auto* const instance = new UndefinedType();
    return *instance;
}

void UndefinedType::copyData (const ValueData&, ValueData& target) const
{
    target.clear();
}

void UndefinedType::releaseData (ValueData& data) const
{
    data.clear();
}

bool UndefinedType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String UndefinedType::prettyPrint (const ValueData&) const
{
    return "?";
}

// True lets Value::toString and the stream operator write "?" instead of their fallbacks.
bool UndefinedType::isSerializable (const ValueData&) const
{
    return true;
}

juce::String UndefinedType::toString (const ValueData&) const
{
    return "?";
}

// The false result makes Value::parse return without telling its listeners.
bool UndefinedType::parse (ValueData&, TokenStream&) const
{
    return false;
}

} // namespace lube
