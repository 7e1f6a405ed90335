#include "foundation/lube/IdType.h"

namespace lube
{

const IdType& IdType::getInstance()
{
    static const auto* const instance = new IdType();
    return *instance;
}

juce::String IdType::toString (const ValueData& data) const
{
    return "@" + juce::String (read (data));
}

bool IdType::parse (ValueData& data, TokenStream& tokens) const
{
    juce::String text;
    if (!parseMarked (tokens, ValueScanner::At, text))
        return false;

    auto p = text.getCharPointer();
    while (!p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    uint64_t number = 0;
    for (; !p.isEmpty() && juce::CharacterFunctions::isDigit (*p); ++p)
        number = number * 10 + static_cast<uint64_t> (*p - '0');

    write (data, number);
    return true;
}

} // namespace lube
