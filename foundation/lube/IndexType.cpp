#include "foundation/lube/IndexType.h"

namespace lube
{

const IndexType& IndexType::getInstance()
{
    static const auto* const instance = new IndexType();
    return *instance;
}

juce::String IndexType::toString (const ValueData& data) const
{
    return "#" + juce::String (read (data));
}

bool IndexType::parse (ValueData& data, TokenStream& tokens) const
{
    juce::String text;
    if (!parseMarked (tokens, ValueScanner::Hash, text))
        return false;

    write (data, text.getLargeIntValue());
    return true;
}

} // namespace lube
