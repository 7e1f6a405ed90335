#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/lube/Scanner.h"
#include "foundation/lube/TextSource.h"

#include <juce_core/juce_core.h>

#include <deque>

namespace lube
{

/** The shared state behind token-stream handles: the scanner, the source and the tokens scanned ahead
    but not yet consumed. Neither the scanner nor the source is owned; their creator keeps them alive
    while the stream is used. The thread that created it only. */
class TokenStreamInternals : public core::RefCounted
{
public:
    /** A stream over the source, scanned with the scanner, with nothing buffered. Stream's thread. */
    TokenStreamInternals (TextSource& sourceToRead, Scanner& scannerToUse);
    ~TokenStreamInternals() override;

    /** The id of the n-th token ahead (n from 1), scanning as far as needed; consumes nothing. Stream's
        thread. */
    int32_t lookAhead (int n);

    /** Consumes the next token: its id is returned and its characters go to text. Stream's thread. */
    int32_t nextToken (juce::String& text);

private:
    struct Token
    {
        int32_t id;
        juce::String text;
    };

    Scanner* scanner;
    TextSource* source;
    std::deque<Token> buffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TokenStreamInternals)
};

} // namespace lube
