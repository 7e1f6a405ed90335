/*
 * Buffers tokens between a scanner and its parsers: lookAhead appends at the back, nextToken takes
 * from the front, so tokens are consumed in the order they were scanned.
 */
#include "foundation/lube/TokenStreamInternals.h"

namespace lube
{

TokenStreamInternals::TokenStreamInternals (TextSource& sourceToRead, Scanner& scannerToUse)
    : scanner (&scannerToUse), source (&sourceToRead)
{
}

TokenStreamInternals::~TokenStreamInternals() = default;

int32_t TokenStreamInternals::lookAhead (int n)
{
    jassert (n >= 1);
    auto wanted = (size_t)juce::jmax (1, n);

    // Scans only what is missing: with one token buffered, lookAhead (2) scans one more.
    while (buffer.size() < wanted)
    {
        Token token;
        token.id = scanner->scan (*source, token.text);
        buffer.push_back (std::move (token));
    }

    return buffer[wanted - 1].id;
}

int32_t TokenStreamInternals::nextToken (juce::String& text)
{
    if (buffer.empty())
        return scanner->scan (*source, text);

    // The id and text are taken out before pop_front destroys the token.
    auto id = buffer.front().id;
    text = std::move (buffer.front().text);
    buffer.pop_front();
    return id;
}

} // namespace lube
